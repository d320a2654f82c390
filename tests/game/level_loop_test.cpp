// The road of one level, headless, through the real main scene: the hint stroke wins with
// the win sequence's timeline and the popup; a stroke that misses the stars loses.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/level.h"
#include "tests/support/game_run.h"
#include "ui/game_play.h"
#include "ui/lose_popup.h"
#include "ui/ui_controller.h"
#include "ui/win_popup.h"

namespace level_loop_test {

using testing_support::GameRun;

struct LevelCase {
  int level;
};

class LevelLoop : public ::testing::TestWithParam<int> {};

TEST_P(LevelLoop, HintStrokeWinsWithTheWinTimeline) {
  GameRun run;
  run.prefs["CurrentLevelKey"] = GetParam();
  run.prefs["LastLevelKey"] = GetParam();
  run.input = {R"({"t":1,"stroke":"hint","duration":0.5})"};
  ASSERT_TRUE(run.Run(8));
  std::string label = (GetParam() < 10 ? "0" : "") + std::to_string(GetParam());
  EXPECT_GE(run.TimeOfLog("Load " + label), 0);
  double win = run.TimeOfLog("CheckWin");
  ASSERT_GT(win, 0) << "the hint stroke must win";
  // Released at about 1.5 s; the verdict comes 1 s later and the check a frame after it.
  EXPECT_NEAR(win, 2.55, 0.06);
  EXPECT_NEAR(run.TimeOfLog("Complete " + label), win + 1, 0.02);
  EXPECT_NEAR(run.TimeOfLog("lv =" + std::to_string(GetParam())), win + 3.5, 0.02);
  EXPECT_LT(run.TimeOfLog("Fail " + label), 0);
  UIController* ui = UIController::instance.Get();
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->winPopup->gameObject()->activeInHierarchy());
  EXPECT_FALSE(ui->gamePlay->gameObject()->activeSelf());
  Level* level = GameController::instance->currentLevel.Get();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isTriggerWin);
  EXPECT_TRUE(level->poseWin->activeSelf());
  EXPECT_EQ(GameController::instance->currentLevelID, GetParam() + 1) << "the popup advanced it";
}

TEST_P(LevelLoop, StrokeMissingTheStarsLoses) {
  GameRun run;
  run.prefs["CurrentLevelKey"] = GetParam();
  run.input = {R"({"t":1,"stroke":[[-2.4,-1.6],[-1.9,-1.6]],"duration":0.2})"};
  ASSERT_TRUE(run.Run(7));
  std::string label = (GetParam() < 10 ? "0" : "") + std::to_string(GetParam());
  EXPECT_LT(run.TimeOfLog("CheckWin"), 0);
  double fail = run.TimeOfLog("Fail " + label);
  ASSERT_GT(fail, 0);
  UIController* ui = UIController::instance.Get();
  EXPECT_TRUE(ui->losePopup->gameObject()->activeInHierarchy());
  Level* level = GameController::instance->currentLevel.Get();
  EXPECT_TRUE(level->isTriggerLose);
  EXPECT_TRUE(level->poseLose->activeSelf());
  EXPECT_EQ(GameController::instance->currentLevelID, GetParam()) << "a loss does not advance";
}

INSTANTIATE_TEST_SUITE_P(RealLevels, LevelLoop, ::testing::Values(3, 13));

// A button press loads the next level before the physics steps of its frame, while the old
// level is only removed at the end of that frame. Level 11's hero stands where level 12 has
// a lose area, and a replay puts a second copy of every prop on the first one. A frame
// takes 0, 1 or 2 physics steps, so the load is tried at three frames in a row.
TEST(LevelLoad, TheReplacedLevelTakesNoPartInTheNewOne) {
  const struct { int before, after; } cases[] = {{11, 12}, {12, 12}, {5, 5}};
  for (auto c : cases)
    for (int frame = 0; frame < 3; ++frame) {
      GameRun run;
      run.prefs["CurrentLevelKey"] = c.before;
      ASSERT_TRUE(run.Run(0.3 + frame / 60.0));
      GameController::instance->LoadLevel(c.after);
      run.RunMore(1.5);
      Level* level = GameController::instance->currentLevel.Get();
      ASSERT_NE(level, nullptr);
      EXPECT_FALSE(level->isPlay) << c.before << " -> " << c.after << " at frame " << frame
                                  << ": decided before any stroke";
    }
}

}  // namespace level_loop_test
