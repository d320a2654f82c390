// Screens of other shapes than 9:16: a level's content shrinks with the screen while its line
// parent grows back, so a drawn body lands exactly where the finger drew it; autoplay plays
// on the screen it is given. A small fixture level shows both: one checkpoint just past the
// start of the hint, which a stroke that comes out scaled about the origin misses.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;

struct Screen {
  int w, h;
};
const Screen kScreens[] = {{1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1280}, {1536, 2048}};

/// The fixture level: a checkpoint at content x 1.05 and a hint from x 1 to 2. With `scaled`,
/// everything is below a Content node carrying ScaleLevelPlay, as every level scene does.
std::string FixtureLevel(bool scaled) {
  std::string content = R"(
    {"id": "focus", "name": "Focus"},
    {"id": "strokes", "name": "Strokes"},
    {"id": "star", "name": "Star", "position": [1.05, 0], "layer": "Trigger",
     "components": [{"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
                    {"type": "LevelTrigger"}]},
    {"prefab": "Prefabs/Tick", "id": "tick"},
    {"id": "hints", "name": "Hints", "active": false, "children": [
      {"prefab": "Prefabs/HintDot", "id": "d1", "position": [1, 0]},
      {"prefab": "Prefabs/HintDot", "id": "d2", "position": [2, 0]}]})";
  std::string children =
      scaled ? R"({"id": "content", "name": "Content", "components": [{"type": "ScaleLevelPlay"}],
                  "children": [)" +
                   content + "]}"
             : content;
  return R"({"objects": [{"id": "root", "name": "Fixture",
    "components": [{"type": "Level", "offset": "#focus", "tick": "#tick", "lineParent": "#strokes",
                    "listLevelTrigger": ["#star"], "listHintDot": ["#d1", "#d2"], "Hints": "#hints"}],
    "children": [)" +
         children + "]}]}";
}

/// An asset folder with the game's own assets and the fixture as levels 1 (scaled content)
/// and 2 (unscaled content).
class FixtureAssets {
 public:
  FixtureAssets() : previous_(engine::Resources::AssetDir()) {
    dir_ = fs::temp_directory_path() / ("zentrovo_aspect_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Levels");
    for (const auto& entry : fs::directory_iterator(previous_))
      if (entry.path().filename() != "Levels")
        fs::create_symlink(fs::absolute(entry.path()), dir_ / entry.path().filename());
    std::ofstream(dir_ / "Levels/Level_1.json") << FixtureLevel(true);
    std::ofstream(dir_ / "Levels/Level_2.json") << FixtureLevel(false);
    engine::Resources::SetAssetDir(dir_.string());
    engine::Resources::UnloadUnused();
  }
  ~FixtureAssets() {
    engine::Resources::SetAssetDir(previous_);
    engine::Resources::UnloadUnused();
    fs::remove_all(dir_);
  }
  std::string dir() const { return dir_.string(); }

 private:
  std::string previous_;
  fs::path dir_;
};

TEST(LevelScreenAspect, DrawnBodyLandsWhereDrawnOnEveryScreen) {
  FixtureAssets assets;
  for (const Screen& s : kScreens) {
    testing_support::GameRun run;
    run.width = s.w;
    run.height = s.h;
    run.prefs["CurrentLevelKey"] = 1;
    run.input = {R"({"t":0.2,"stroke":[[0.5,-1],[1.5,-1.5]],"duration":0.3})"};
    ASSERT_TRUE(run.Run(0.55));
    Level* level = GameController::instance->currentLevel.Get();
    ASSERT_TRUE(level && level->body) << s.w << "x" << s.h;
    engine::Vec2 lo, hi;
    ASSERT_TRUE(engine::PhysicsWorld::Of(run.session().runtime().scene())
                    .SolidBounds(*level->body, lo, hi));
    // The drawn points span x 0.5..1.5 and y -1.5..-1; the outline adds its half width.
    EXPECT_NEAR(lo.x, 0.5f, 0.06f) << s.w << "x" << s.h;
    EXPECT_NEAR(hi.x, 1.5f, 0.06f) << s.w << "x" << s.h;
    EXPECT_NEAR(hi.y - lo.y, 0.5f, 0.1f) << s.w << "x" << s.h;
  }
}

struct Program {
  int status;
  std::string out;
};

Program Autoplay(const std::string& assetDir, const std::string& args) {
  static int n = 0;
  std::string out = fs::temp_directory_path() /
                    ("zentrovo_aspect_out_" + std::to_string(::getpid()) + std::to_string(++n));
  std::string cmd = "ZENTROVO_ASSETS=" + assetDir + " " + ZENTROVO_BINARY + " autoplay " + args +
                    " > " + out + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text(std::istreambuf_iterator<char>(in), {});
  fs::remove(out);
  return {WEXITSTATUS(rc), text};
}

TEST(LevelScreenAspect, AutoplayPlaysOnTheScreenItIsGiven) {
  FixtureAssets assets;
  for (const Screen& s : kScreens) {
    std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
    Program scaled = Autoplay(assets.dir(), "--levels 1 --screen " + screen);
    EXPECT_EQ(scaled.status, 0) << screen << "\n" << scaled.out;
    EXPECT_NE(scaled.out.find("Level 1: hint WIN"), std::string::npos) << screen << scaled.out;
    // Without the content scale the body grows about the origin on narrow screens and misses
    // the checkpoint; on 9:16 and wider screens nothing is scaled.
    bool narrow = s.w * 16 < s.h * 9;
    Program unscaled = Autoplay(assets.dir(), "--levels 2 --screen " + screen);
    EXPECT_EQ(unscaled.status, narrow ? 1 : 0) << screen << "\n" << unscaled.out;
    EXPECT_NE(unscaled.out.find(narrow ? "Level 2: hint LOSE" : "Level 2: hint WIN"),
              std::string::npos)
        << screen << unscaled.out;
  }
}

TEST(LevelScreenAspect, EveryLevelSceneKeepsItsStrokesAtWorldScale) {
  engine::Screen::SetSize(1080, 2400);
  int checked = 0;
  for (int n = 1; n <= 96; ++n) {
    std::string path = "Levels/Level_" + std::to_string(n);
    if (!engine::Resources::Exists(path)) continue;
    testing_support::GameFixture fx;
    auto roots = engine::SceneLoader::Load(fx.scene(), path);
    ASSERT_EQ(roots.size(), 1u) << path;
    Level* level = roots[0]->GetComponent<Level>();
    ASSERT_TRUE(level && level->lineParent) << path;
    engine::Vec3 s = level->lineParent->lossyScale();
    EXPECT_NEAR(s.x, 1, 1e-4) << path << ": its content needs ScaleLevelPlay";
    EXPECT_NEAR(s.y, 1, 1e-4) << path << ": its content needs ScaleLevelPlay";
    ++checked;
  }
  engine::Screen::SetSize(1080, 1920);
  EXPECT_GT(checked, 0);
}

}  // namespace
