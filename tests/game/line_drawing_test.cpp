// Drawing on a real level (Level 13: three stars, a wall in the middle, a length limit of
// 8.5): spacing, blocked first points and segments, the budget, taps, the verdict by
// checkpoints and length, and the freeze after release.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/level.h"
#include "core/line.h"
#include "engine/input/pointer.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "tests/support/game_run.h"
#include "ui/ui_controller.h"

namespace line_drawing_test {

using engine::Vec2;
using testing_support::GameRun;

class LineOnLevel13 : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.prefs["CurrentLevelKey"] = 13;
    ASSERT_TRUE(run_.Run(0.1));
    line_ = GameController::instance->line.Get();
    level_ = GameController::instance->currentLevel.Get();
    ASSERT_NE(line_, nullptr);
    ASSERT_NE(level_, nullptr);
  }
  /// The pointer held at a world point, then one MouseEnter.
  void Enter(Vec2 w) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
    engine::PointerState p;
    p.held = true;
    p.position = {s.x, s.y};
    p.touchCount = 1;
    engine::Input::SetFrameState(p);
    line_->MouseEnter();
  }
  bool BlockedShown() const { return line_->lineCollision->gameObject()->activeSelf(); }

  GameRun run_;
  Line* line_ = nullptr;
  Level* level_ = nullptr;
};

TEST_F(LineOnLevel13, SpacingOf0_03DecidesWhetherAPointIsAdded) {
  line_->MouseDown();
  Enter({-1.5f, 0.5f});
  Enter({-1.48f, 0.5f});  // 0.02 away: too close
  EXPECT_EQ(line_->points.size(), 1u);
  Enter({-1.44f, 0.5f});  // 0.04 away from the last accepted point
  EXPECT_EQ(line_->points.size(), 2u);
  EXPECT_EQ(line_->lineRenderer->positionCount(), 2);
}

TEST_F(LineOnLevel13, APressInsideTheWallAddsNothingUntilTheFingerIsFree) {
  line_->MouseDown();
  Enter({0, 0});  // inside the wall
  EXPECT_TRUE(line_->points.empty());
  EXPECT_FALSE(BlockedShown());
  Enter({-1, 0});
  ASSERT_EQ(line_->points.size(), 1u);
  EXPECT_FLOAT_EQ(line_->points[0].x, -1);
}

TEST_F(LineOnLevel13, ASegmentThroughTheWallShowsTheBlockedSegment) {
  line_->MouseDown();
  Enter({-1, 0});
  Enter({1, 0});
  EXPECT_EQ(line_->points.size(), 1u) << "refused";
  EXPECT_TRUE(BlockedShown());
  EXPECT_FLOAT_EQ(line_->lineCollision->GetPosition(1).x, 1);
  Enter({1, 0.5f});  // still through the wall: the segment follows the finger
  EXPECT_FLOAT_EQ(line_->lineCollision->GetPosition(1).y, 0.5f);
  Enter({-1, 1});  // free again
  EXPECT_EQ(line_->points.size(), 2u);
  EXPECT_FALSE(BlockedShown());
}

TEST_F(LineOnLevel13, TheBudgetOf20UnitsStopsTheStroke) {
  line_->MouseDown();
  // Back and forth along the open top of the view, 0.5 units per point.
  float x = -2.5f;
  float dir = 1;
  for (int i = 0; i < 80; ++i) {
    Enter({x, 3.2f + (i % 2) * 0.05f});
    x += dir * 0.5f;
    if (x > 2.5f || x < -2.5f) {
      dir = -dir;
      x += 2 * dir * 0.5f;
    }
  }
  float length = line_->GetLineTotalDistance();
  EXPECT_GT(length, 20);
  EXPECT_LT(length, 20.6f) << "at most one segment past the budget";
  size_t n = line_->points.size();
  Enter({0, 3.4f});
  EXPECT_EQ(line_->points.size(), n);
}

TEST_F(LineOnLevel13, ATapMakesNoBodyAndKeepsPlaying) {
  line_->MouseDown();
  Enter({-1.5f, 0.5f});
  line_->MouseUp();
  EXPECT_FALSE(level_->body);
  EXPECT_EQ(UIController::instance->currentState, UIController::State::Play);
}

TEST_F(LineOnLevel13, AStrokeThroughEveryStarButTooLongLoses) {
  // Through all three stars, with a long detour to the left: about 11 units.
  std::vector<Vec2> pts = {{-1.6f, -0.6f}, {-2.5f, 1.5f}, {-2.5f, 3.0f}, {-0.3f, 2.6f},
                           {0, 2.55f},     {0.9f, 1.0f},  {1.6f, -0.6f}};
  line_->MouseDown();
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 from = i ? pts[i - 1] : pts[0];
    for (int k = 1; k <= 10; ++k) Enter(from + (pts[i] - from) * (k / 10.f));
  }
  line_->MouseUp();
  EXPECT_GT(level_->dist, level_->distLimit);
  run_.RunMore(1.1);
  EXPECT_TRUE(level_->PassAllTrigger());
  EXPECT_TRUE(level_->isTriggerLose);
  EXPECT_FALSE(level_->isTriggerWin);
}

TEST_F(LineOnLevel13, TheBodyMovesFreelyUntilTimeFreeAllThenStops) {
  line_->MouseDown();
  for (int k = 0; k <= 20; ++k) Enter({-2.2f + k * 0.05f, 3.0f});
  line_->MouseUp();
  engine::RigidBody2D* body = level_->body.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(level_->timeFreeAll, 3) << "the scene leaves 0";
  run_.RunMore(2.9);
  EXPECT_FALSE(body->freezePositionY);
  run_.RunMore(0.15);
  EXPECT_TRUE(body->freezePositionX && body->freezePositionY && body->freezeRotation);
  engine::Vec3 p = body->transform()->position();
  run_.RunMore(0.4);  // before the lose popup moves the whole level into its board
  EXPECT_EQ(body->transform()->position(), p) << "frozen where it was";
}

TEST(LevelVerdicts, OnlyTheFirstVerdictActsAndDelayZeroChecksNextFrame) {
  GameRun run;
  run.prefs["CurrentLevelKey"] = 3;
  ASSERT_TRUE(run.Run(0.1));
  Level* level = GameController::instance->currentLevel.Get();
  level->LevelActionWin();
  level->LevelActionLose();
  level->LevelActionWin();
  EXPECT_TRUE(level->isTriggerWin);
  EXPECT_FALSE(level->isTriggerLose);
  double now = run.session().runtime().scene().clock.time;
  run.RunMore(1.0 / 60);
  EXPECT_NEAR(run.TimeOfLog("CheckWin"), now + 1.0 / 60, 1e-4) << "timeDelay 0: the next frame";
  EXPECT_TRUE(level->isCheckLoseWin);
  GameController::instance->CheckLose();  // ignored: the win sequence already started
  run.RunMore(2);
  EXPECT_TRUE(level->poseWin->activeSelf());
  EXPECT_FALSE(level->poseLose->activeSelf());
}

TEST(LevelLoading, PlayBeforeAt95And96AndAMissingLevelIsAnErrorNotACrash) {
  GameRun run;
  run.prefs["CurrentLevelKey"] = 3;
  ASSERT_TRUE(run.Run(0.1));
  GameController* gc = GameController::instance.Get();
  gc->LoadLevel(95);
  EXPECT_TRUE(gc->playBefore);
  gc->LoadLevel(97);  // no scene file for 97
  EXPECT_FALSE(gc->playBefore);
  EXPECT_FALSE(gc->currentLevel);
  EXPECT_TRUE(run.HasLog("cannot load Levels/Level_97: missing resource Levels/Level_97.json"));
  gc->CheckWin();
  gc->CheckLose();
  run.RunMore(0.5);  // the pointer path, the checks and the popups cope with no level
  gc->LoadLevel(96);
  EXPECT_FALSE(gc->playBefore);
  gc->LoadLevel(3);
  EXPECT_FALSE(gc->playBefore);
  EXPECT_TRUE(gc->currentLevel);
}

TEST(LevelHints, HintDotArrayIsAClosedPath) {
  GameRun run;
  run.prefs["CurrentLevelKey"] = 3;
  ASSERT_TRUE(run.Run(0.1));
  Level* level = GameController::instance->currentLevel.Get();
  auto path = level->HintDotArray();
  ASSERT_EQ(path.size(), level->listHintDot.size() + 1);
  EXPECT_EQ(path.front(), path.back());
  level->UseHint();
  EXPECT_TRUE(level->Hints->activeSelf());
  level->HideHint();
  EXPECT_FALSE(level->Hints->activeSelf());
}

}  // namespace line_drawing_test
