// Screens of other shapes than 9:16: a level's content shrinks with the screen while its line
// parent grows back, so a drawn body lands exactly where the finger drew it; autoplay plays
// on the screen it is given. A small fixture level shows both: one checkpoint just past the
// start of the hint, which a stroke that comes out scaled about the origin misses.
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/physics/physics_world.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/fixture_assets.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace level_screen_shape_test {

struct Screen {
  int w, h;
};
const Screen kScreens[] = {{1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1280}, {1536, 2048}};

/// Levels 1 (content scaled) and 2 (not scaled) of the fixture assets.
testing_support::FixtureAssets Fixture() {
  return testing_support::FixtureAssets(
      {{1, testing_support::FixtureLevel(true)}, {2, testing_support::FixtureLevel(false)}});
}

TEST(LevelScreenShape, DrawnBodyLandsWhereDrawnOnEveryScreen) {
  auto assets = Fixture();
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

TEST(LevelScreenShape, AutoplayPlaysOnTheScreenItIsGiven) {
  auto assets = Fixture();
  for (const Screen& s : kScreens) {
    std::string screen = std::to_string(s.w) + "x" + std::to_string(s.h);
    auto scaled = assets.Program("autoplay --levels 1 --screen " + screen);
    EXPECT_EQ(scaled.status, 0) << screen << "\n" << scaled.out;
    EXPECT_NE(scaled.out.find("Level 1: hint WIN"), std::string::npos) << screen << scaled.out;
    // Without the content scale the body grows about the origin on narrow screens and misses
    // the checkpoint; on 9:16 and wider screens nothing is scaled.
    bool narrow = s.w * 16 < s.h * 9;
    auto unscaled = assets.Program("autoplay --levels 2 --screen " + screen);
    EXPECT_EQ(unscaled.status, narrow ? 1 : 0) << screen << "\n" << unscaled.out;
    EXPECT_NE(unscaled.out.find(narrow ? "Level 2: hint LOSE" : "Level 2: hint WIN"),
              std::string::npos)
        << screen << unscaled.out;
  }
}

TEST(LevelScreenShape, EveryLevelSceneKeepsItsStrokesAtWorldScale) {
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

}  // namespace level_screen_shape_test
