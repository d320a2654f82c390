// Narrow and wide screens: the UI scalers' match factor, the hint indicator's lift and the
// level's counter-scaled line parent.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/ui/canvas.h"
#include "tests/support/game_run.h"
#include "ui/ui_controller.h"

namespace screen_fit_test {

TEST(ScreenFit, Table) {
  struct Case {
    int w, h;
    float match;     // screen scaler after start; 0.5 is the main scene's own value
    float hintLift;  // reference pixels the hint indicator moved up (UI y points down)
    float scaleheight;
    float lineParentX;
  } cases[] = {
      {1080, 1920, 0.5f, 0, 1, 1},
      {1080, 2400, 0, 100, 0.8f, 1.25f},
      {720, 1400, 0, 50, 0.51428574f / 0.5625f, 0.5625f / 0.51428574f},
      {1536, 2048, 1, 0, 1.3333334f, 1},
  };
  for (const Case& c : cases) {
    float baseY;
    {
      testing_support::GameRun reference;
      reference.prefs["CurrentLevelKey"] = 3;
      ASSERT_TRUE(reference.Run(0.05));
      baseY = UIController::instance->hintObj->transform()->localPosition().y;
    }
    testing_support::GameRun run;
    run.width = c.w;
    run.height = c.h;
    run.prefs["CurrentLevelKey"] = 3;
    ASSERT_TRUE(run.Run(0.05));
    GameController* gc = GameController::instance.Get();
    EXPECT_FLOAT_EQ(gc->screenScaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(baseY - UIController::instance->hintObj->transform()->localPosition().y,
                    c.hintLift)
        << c.w << "x" << c.h;
    Level* level = gc->currentLevel.Get();
    EXPECT_NEAR(level->scaleheight, c.scaleheight, 1e-5) << c.w << "x" << c.h;
    EXPECT_NEAR(level->lineParent->localScale().x, c.lineParentX, 1e-5) << c.w << "x" << c.h;
  }
}

}  // namespace screen_fit_test
