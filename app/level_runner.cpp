/*
 * Starts a headless session in a chosen level, feeds it one stroke as a line of script and steps
 * frames until the level is decided. Stroke runs, hint path and layout all go through
 * StartSessionAt, which resets the global preference store and so sets the starting state. The
 * level in play is then looked up through GameController::instance, and callers keep the session
 * alive for as long as they use that level.
 */
#include "app/level_runner.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/tags.h"
#include "engine/log/log.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/player_prefs.h"
#include "level_blocks/hint_dot.h"

namespace app {
namespace {

ProgramOptions RunOptions(const std::string& dataDir, uint32_t seed, RunScreen screen) {
  ProgramOptions o;
  o.headless = true;
  o.width = screen.width;
  o.height = screen.height;
  o.dataDir = dataDir;
  // LeftAsGiven tolerates an empty folder of exactly this name, so the two must match.
  o.cacheDir = dataDir + "/cache";
  o.seed = seed;
  o.memoryStore = true;
  return o;
}

Level* CurrentLevel() {
  GameController* gc = GameController::instance.Get();
  return gc ? gc->currentLevel.Get() : nullptr;
}

// The order of the list is the order of drawing. Empty entries are skipped, so the result may have
// no points.
std::vector<engine::Vec2> DotsOf(const Level& level) {
  std::vector<engine::Vec2> pts;
  for (auto& d : level.listHintDot)
    if (d) pts.push_back(d->transform()->position().xy());
  return pts;
}

// Tries half-unit strokes at the sides, from the top down, and returns the first free one as two
// points, or nothing when all six are blocked. At 1080x1920 the view reaches 2.8125, so `in` is
// 2.5525 and `out` 2.0525.
std::vector<engine::Vec2> EmptyCornerOf(GameSession& session, RunScreen screen) {
  engine::PhysicsWorld& world = engine::PhysicsWorld::Of(session.runtime().scene());
  // Just inside the left and right edges of the view, or of the 9:16 band on a wider screen.
  const float in = std::min(5.f * screen.width / screen.height, 5 * 0.5625f) - 0.26f;
  const float out = in - 0.5f;
  const std::vector<std::pair<engine::Vec2, engine::Vec2>> candidates = {
      {{-in, 3.3f}, {-out, 3.3f}}, {{out, 3.3f}, {in, 3.3f}},     {{-in, 2.6f}, {-out, 2.6f}},
      {{out, 2.6f}, {in, 2.6f}},   {{-in, -1.0f}, {-out, -1.0f}}, {{out, -1.0f}, {in, -1.0f}}};
  for (auto [a, b] : candidates) {
    // Free when nothing lies on the stroke or within 0.4 units above and below it.
    bool free = true;
    for (float dy : {-0.4f, -0.2f, 0.f, 0.2f, 0.4f})
      if (!world.LineCastAll(a + engine::Vec2{0, dy}, b + engine::Vec2{0, dy}, ~0u).empty())
        free = false;
    if (free) return {a, b};
  }
  return {};
}

}  // namespace

// The process id keeps commands running at the same time apart. The folder itself is made by Next.
RunDirs::RunDirs() {
  root_ =
      (std::filesystem::temp_directory_path() / ("zentrovo-autoplay-" + std::to_string(::getpid())))
          .string();
}

// The error_code form keeps a failed removal from throwing out of the destructor.
RunDirs::~RunDirs() {
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

namespace {

/// Nothing in `dir` but an empty folder `cache`, which every session makes.
bool LeftAsGiven(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  // Errors count as not left as given: a folder that cannot be read makes Next hand out a new one.
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (entry.path().filename() != "cache" || !entry.is_directory(ec) ||
        !fs::is_empty(entry.path(), ec))
      return false;
  }
  return !ec;
}

}  // namespace

std::string RunDirs::Next() {
  // The check happens only at the next call, so the previous run must have ended by then, or it
  // could still write into a folder that is handed out again.
  if (!last_.empty() && LeftAsGiven(last_)) return last_;
  auto dir = std::filesystem::path(root_) / std::to_string(++count_);
  std::filesystem::create_directories(dir);
  last_ = dir.string();
  return last_;
}

bool IsKnownFailing(const ProgramOptions& options, int level) {
  return std::find(options.knownFailing.begin(), options.knownFailing.end(), level) !=
         options.knownFailing.end();
}

std::unique_ptr<GameSession> StartSessionAt(int level, const std::string& dataDir, uint32_t seed,
                                            RunScreen screen, std::string* error) {
  // The order matters: closing drops the earlier run's values, and the level keys have to be in
  // place before Start.
  engine::PlayerPrefs::Close();  // an empty store in memory
  engine::PlayerPrefs::SetInt("CurrentLevelKey", level);
  engine::PlayerPrefs::SetInt("LastLevelKey", level);
  auto s = std::make_unique<GameSession>(RunOptions(dataDir, seed, screen));
  int code = 0;
  if (!s->Start(error, &code)) return nullptr;
  s->runtime().RunFrame();  // the start-up loads the level
  return s;
}

const char* OutcomeName(LevelRunResult::Outcome o) {
  switch (o) {
    case LevelRunResult::Outcome::Win:
      return "WIN";
    case LevelRunResult::Outcome::Lose:
      return "LOSE";
    case LevelRunResult::Outcome::Undecided:
      return "UNDECIDED";
    default:
      return "ERROR";
  }
}

// The stroke comes from the empty corner if asked for, else from the plan's points, else from the
// hint dots, and `shift` is added in all three cases. A session, level, stroke or script that
// fails gives an Error result with its reason.
LevelRunResult RunLevelOnce(int level, const StrokePlan& plan, const std::string& dataDir,
                            uint32_t seed, double limit, RunScreen screen) {
  LevelRunResult result;
  std::string error;
  auto session = StartSessionAt(level, dataDir, seed, screen, &error);
  if (!session) {
    result.outcome = LevelRunResult::Outcome::Error;
    result.error = error;
    return result;
  }
  Level* lvl = CurrentLevel();
  if (!lvl) {
    result.outcome = LevelRunResult::Outcome::Error;
    result.error = "level " + std::to_string(level) + " did not load";
    return result;
  }
  std::vector<engine::Vec2> pts = plan.inEmptyCorner    ? EmptyCornerOf(*session, screen)
                                  : plan.points.empty() ? DotsOf(*lvl)
                                                        : plan.points;
  if (pts.empty() && plan.inEmptyCorner) {
    result.outcome = LevelRunResult::Outcome::Error;
    result.error = kNoEmptyCorner;
    return result;
  }
  if (pts.empty()) {
    result.outcome = LevelRunResult::Outcome::Error;
    result.error = "no hint dots";
    return result;
  }
  // Built as a JSON line for the session's script, with the start in `t` and the stroke as an
  // array of [x, y] pairs, so the drawing arrives as scripted input.
  nlohmann::json line;
  line["t"] = plan.start;
  line["duration"] = plan.duration;
  nlohmann::json stroke = nlohmann::json::array();
  for (auto p : pts) stroke.push_back({p.x + plan.shift.x, p.y + plan.shift.y});
  line["stroke"] = stroke;
  engine::Runtime& rt = session->runtime();
  if (!rt.script().Parse(line.dump(), "autoplay", &error)) {
    result.outcome = LevelRunResult::Outcome::Error;
    result.error = error;
    return result;
  }
  return RunUntilDecided(*session, limit);
}

LevelRunResult RunUntilDecided(GameSession& session, double limit) {
  LevelRunResult result;
  // A CheckWin that acts is the one seen while the level is still undecided.
  bool won = false;
  // isCheckLoseWin tells only that the level is decided; this log line tells which way. A change
  // to the text "CheckWin" would turn wins into losses here.
  int listener = engine::log::AddListener([&won](engine::log::Level, std::string_view msg) {
    Level* l = CurrentLevel();
    if (msg == "CheckWin" && l && !l->isCheckLoseWin) won = true;
  });
  engine::Runtime& rt = session.runtime();
  engine::Scene& scene = rt.scene();
  // The limit is tested before a frame, so a decision in the frame that crosses it still counts.
  while (scene.clock.time < limit) {
    rt.RunFrame();
    Level* l = CurrentLevel();
    if (l && l->isCheckLoseWin) {
      result.outcome = won ? LevelRunResult::Outcome::Win : LevelRunResult::Outcome::Lose;
      result.time = scene.clock.time;
      break;
    }
  }
  // The listener holds a reference to the local `won`, so it has to go before this returns.
  engine::log::RemoveListener(listener);
  if (result.outcome == LevelRunResult::Outcome::Undecided) result.time = scene.clock.time;
  return result;
}

std::vector<engine::Vec2> HintPath(int level, const std::string& dataDir, RunScreen screen) {
  std::string error;
  auto session = StartSessionAt(level, dataDir, 1, screen, &error);
  Level* lvl = session ? CurrentLevel() : nullptr;
  return lvl ? DotsOf(*lvl) : std::vector<engine::Vec2>{};
}

namespace {

bool BelowCharacter(const engine::GameObject* o) {
  for (const engine::GameObject* p = o->parent(); p; p = p->parent())
    if (p->tag == tags::kCharacter) return true;
  return false;
}

// Walks the tree depth first, leaving out inactive objects with all below them. It stops at a
// character, so tagged parts inside one do not add boxes of their own.
void CollectCharacters(engine::GameObject* o, engine::PhysicsWorld& world,
                       std::vector<LevelLayout::Box>& out) {
  if (!o->activeSelf()) return;
  if (o->tag == tags::kCharacter && !BelowCharacter(o)) {
    LevelLayout::Box box;
    auto* rb = o->GetComponent<engine::RigidBody2D>();
    if (!rb || !world.SolidBounds(*rb, box.min, box.max)) {
      // A character without a body of its own: a player's idea of its size.
      engine::Vec2 p = o->transform()->position().xy();
      box = {p - engine::Vec2{0.45f, 0.6f}, p + engine::Vec2{0.45f, 0.6f}};
    }
    out.push_back(box);
    return;
  }
  for (auto& ch : o->children()) CollectCharacters(ch.get(), world, out);
}

}  // namespace

LevelLayout ReadLayout(int level, const std::string& dataDir, RunScreen screen) {
  LevelLayout layout;
  // Set before the load, so it holds even when the rest stays at its defaults. Half the view
  // height is 5 units: 1080x1920 gives 5 * 1080 / 1920 = 2.8125.
  layout.viewHalfWidth = 5.f * screen.width / screen.height;
  std::string error;
  auto session = StartSessionAt(level, dataDir, 1, screen, &error);
  Level* lvl = session ? CurrentLevel() : nullptr;
  if (!lvl) return layout;
  layout.contentScale = std::min(1.f, lvl->scaleheight);
  layout.hint = DotsOf(*lvl);
  CollectCharacters(lvl->gameObject(), engine::PhysicsWorld::Of(session->runtime().scene()),
                    layout.characters);
  return layout;
}

}  // namespace app
