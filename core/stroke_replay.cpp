/*
 * Feeds a kept stroke back to the game as scripted input. Play accepts a solution only when its
 * level is the loaded one, then stores it and draws the ghost at once. Update waits for the frame
 * before the press, injects the stroke as a single script line, and from then on only watches for
 * the level to change or be decided, when Stop drops the solution and hides the ghost.
 */
#include "core/stroke_replay.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"

engine::Handle<StrokeReplay> StrokeReplay::instance;

void StrokeReplay::Awake() {
  if (!instance) instance = this;
  if (ghost) ghost->gameObject()->SetActive(false);
}

void StrokeReplay::Play(const Solution& solution) {
  GameController* gc = GameController::instance.Get();
  if (!gc || !gc->loadedLevel || gc->loadedLevelNumber != solution.level) return;
  pending_ = solution;
  level_ = gc->loadedLevel;
  // Cleared so that a Play during a running replay injects its own stroke too.
  injected_ = false;
  engine::Camera* camera = engine::Camera::main();
  if (engine::LineRenderer* g = ghost.Get(); g && camera) {
    std::vector<engine::Vec3> positions;
    for (engine::Vec2 p : solution.points)
      positions.push_back(camera->ScreenToWorldPoint({p.x, p.y, 0}));
    g->useWorldSpace = true;
    g->SetPositions(positions);
    g->gameObject()->SetActive(true);
  }
}

void StrokeReplay::Stop() {
  pending_.reset();
  level_.Reset();
  if (ghost) ghost->gameObject()->SetActive(false);
}

void StrokeReplay::Update() {
  if (!pending_) return;
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  if (!gc || !level || gc->loadedLevel.Get() != level_.Get() || level->isCheckLoseWin) {
    Stop();  // another level, or this one is decided
    return;
  }
  if (injected_) return;
  // A line injected now applies at the start of the next frame, which is the press frame.
  const long long pressFrame = gc->loadedLevelFrame + pending_->startFrame;
  // With the level loaded on frame 100 and a startFrame of 30, the press belongs to frame 130, so
  // frames up to 128 return here and frame 129 injects.
  if (scene()->clock.frameCount + 1 < pressFrame) return;
  nlohmann::json line;
  line["t"] = 0;
  line["perFrame"] = true;
  line["screen"] = true;
  nlohmann::json points = nlohmann::json::array();
  for (engine::Vec2 p : pending_->points) points.push_back({p.x, p.y});
  line["stroke"] = std::move(points);
  std::string why;
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt || !rt->script().Inject(line, &why)) {
    engine::log::Error("Show my line: " + (rt ? why : std::string("no runtime")));
    Stop();
    return;
  }
  injected_ = true;
}

ZEN_REGISTER(StrokeReplay, engine::Component) { type.Field("ghost", &StrokeReplay::ghost); }
