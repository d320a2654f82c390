// Level scripts 1 to 20 in a small scene: the tutorial level's contact and time-out, the
// still stroke's own verdict, the walker's time-out win, and the either-list verdict.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigid_body.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "levels/level_11.h"
#include "levels/level_16.h"
#include "levels/level_17.h"
#include "levels/level_2.h"
#include "levels/level_5.h"
#include "levels/level_8.h"
#include "levels/lv5_trigger.h"
#include "settings/section_settings.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hook_probe_level.h"

namespace levels_scripts_test {

using engine::GameObject;
using testing_support::GameFixture;

/// A level whose start step has run, playing a level other than 1 (whose win the game
/// controller remembers for the tutorial).
template <class L>
L& Started(GameFixture& fx, const std::function<void(L&, GameObject&)>& setup = nullptr) {
  return StartedLevel<L>(fx, {2, true}, setup);
}

// The loss is reported before the contact, and that order is the point: the late contact may set
// isCheckLoseWin's companion flag isCollider, but must not show the win pose, log CheckWin or mark
// the tutorial as shown.
TEST(LevelsScripts, Level2ContactAfterTheVerdictOnlyRemembersTheContact) {
  GameFixture fx;
  auto& level = Started<Level_2>(fx);
  level.LevelActionLose();
  level.LevelActionCollider();
  EXPECT_TRUE(level.isCollider);
  EXPECT_FALSE(level.poseWin->activeSelf());
  EXPECT_EQ(fx.LogCount("CheckWin"), 0);
  EXPECT_FALSE(SectionSettings::IsShowTutorial());
  // The loss is carried out by a later step, not inside LevelActionLose, so some time has to pass
  // before isCheckLoseWin can be read.
  fx.Seconds(0.1);
  EXPECT_TRUE(level.isCheckLoseWin) << "the earlier loss goes on";
}

// Both runs share one timeline: the stroke is released at 0 s, the contact is reported or withheld
// at 1.0 s, and the last checks come at 1.6 s. The time-out falls between the two later moments,
// so at 1.0 s the run without contact is still undecided.
TEST(LevelsScripts, Level2ContactInTimeWinsAndNoContactLosesDirectly) {
  for (bool contact : {true, false}) {
    SCOPED_TRACE(contact ? "contact" : "no contact");
    GameFixture fx;
    auto& level = Started<Level_2>(fx);
    fx.Stroke(level, {0, 0}, {1, 0.1f});
    level.LevelAction();
    fx.Seconds(1.0);
    if (contact) level.LevelActionCollider();
    EXPECT_EQ(level.isCheckLoseWin, contact);
    // Taken as a baseline because the hand may already have been hidden before this point. Only
    // what the time-out adds is compared: one more entry without contact, none after a win.
    int handHidden = fx.LogCount("handHident");
    fx.Seconds(0.6);
    EXPECT_TRUE(level.isCheckLoseWin);
    EXPECT_FALSE(level.isPlay) << "the script asks the controller directly";
    EXPECT_EQ(level.poseWin->activeSelf(), contact);
    EXPECT_EQ(SectionSettings::IsShowTutorial(), contact);
    EXPECT_EQ(fx.LogCount("CheckWin"), contact ? 1 : 0);
    EXPECT_EQ(fx.LogCount("handHident"), handHidden + (contact ? 0 : 1))
        << "the time-out hides the hand";
  }
}

// The stroke counts as missed because the single checkpoint in the list is never passed. The two
// effects are timed apart: the focus moves inside LevelAction itself, while the character is still
// active at 0.9 s and gone by 1.1 s.
TEST(LevelsScripts, Level5MissedStrokeReframesAtOnceAndRemovesTheCharacterLater) {
  GameFixture fx;
  auto& level = Started<Level_5>(fx, [&](Level_5& l, GameObject& root) {
    l.offset = fx.Object("Focus", &root)->transform();
    l.Pos = fx.Object("MissFocus", &root)->transform();
    l.Pos->SetPosition({1, -3, 0});
    GameObject* hero = fx.Object("Hero", &root);
    l.skel = hero->AddComponent<engine::SkeletonAnimation>();
    l.listLevelTrigger.push_back(fx.Object("checkpoint", &root)->AddComponent<LevelTrigger>());
  });
  level.LevelAction();
  // Read before any frame runs, so a move that was animated or delayed would fail here.
  EXPECT_EQ(level.offset->position(), (engine::Vec3{1, -3, 0}));
  fx.Seconds(0.9);
  EXPECT_TRUE(level.skel->gameObject()->activeSelf());
  fx.Seconds(0.2);
  EXPECT_FALSE(level.skel->gameObject()->activeSelf());
}

// The stroke starts above the goal and drops into it within the second. All three tags make the
// same fall, so the tag alone decides whether the level is told of a win.
TEST(LevelsScripts, Lv5TriggerWinsWhenTheDrawnStrokeEntersIt) {
  for (const char* tag : {"zindle", "box", "nc"}) {
    SCOPED_TRACE(tag);
    GameFixture fx;
    auto& level = fx.BuildLevel<HookProbeLevel>();
    fx.StaticBox("goal", {0, 0}, {2, 0.5f}, true)->AddComponent<Lv5Trigger>();
    fx.Stroke(level, {0, 1}, {1, 0.1f})->gameObject()->tag = tag;
    fx.Seconds(1);
    // The comparison becomes the vector's element count: "zindle" expects exactly one
    // LevelActionWin call, the other tags expect an empty list. A repeated call, or any other
    // recorded hook, fails too.
    EXPECT_EQ(level.calls,
              std::vector<std::string>(tag == std::string("zindle"), "LevelActionWin"));
  }
}

struct StillStrokeCase {
  bool passed;  ///< the stroke went through the level's checkpoint
  float dist;
  bool wins;
};

// Winning needs both conditions. Length 10 with the checkpoint passed wins, length 30 fails on
// length alone, and length 10 without the checkpoint fails on the checkpoint alone.
TEST(LevelsScripts, Level8JudgesTheStillStrokeByTriggersAndLength) {
  const StillStrokeCase cases[] = {{true, 10, true}, {true, 30, false}, {false, 10, false}};
  for (const StillStrokeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "passed " << c.passed << ", dist " << c.dist);
    GameFixture fx;
    auto& level = Started<Level_8>(fx, [&](Level_8& l, GameObject& root) {
      // Placed at x = 3, clear of the stroke around x = 0, so that a physics contact cannot change
      // the pass flag set by hand below.
      auto* checkpoint = fx.StaticBox("checkpoint", {3, 3}, {0.5f, 0.5f}, true, &root)
                             ->AddComponent<LevelTrigger>();
      checkpoint->pass = c.passed;
      l.listLevelTrigger.push_back(checkpoint);
    });
    engine::RigidBody2D* stroke = fx.Stroke(level, {0, 2}, {2, 0.1f});
    // Written directly, so the verdict is judged on the case's number and not on the size of the
    // test stroke.
    level.dist = c.dist;
    level.LevelAction();
    EXPECT_EQ(fx.LogCount("Action"), 1);
    EXPECT_EQ(stroke->gameObject()->tag, "box");
    fx.Seconds(0.2);
    EXPECT_FALSE(stroke->simulated);
    // Sampled only once the body has left the simulation; it may have fallen a little from y = 2
    // before that, so the starting height would be the wrong reference.
    float y = stroke->position().y;
    fx.Seconds(1.0);
    EXPECT_EQ(stroke->position().y, y) << "out of the simulation the stroke stays put";
    EXPECT_EQ(level.isTriggerWin, c.wins);
    EXPECT_EQ(level.isTriggerLose, !c.wins);
    EXPECT_TRUE(level.isRun) << "the delayed pose is shown";
    EXPECT_EQ(level.poseWin->activeSelf(), c.wins);
    EXPECT_EQ(level.poseLose->activeSelf(), !c.wins);
  }
}

// Checks follow the script's clock: no walking at 0.7 s, walking at 0.9 s, and the time-out
// reached after ten frames and another 1.7 s. The order matters, since each position is compared
// with one sampled just before.
TEST(LevelsScripts, Level11LastingToTheTimeOutWinsAndStopsTheWalker) {
  GameFixture fx;
  auto& level = Started<Level_11>(fx, [&](Level_11& l, GameObject& root) {
    l.nc = fx.Object("Character", &root)->transform();
  });
  engine::RigidBody2D* stroke = fx.Stroke(level, {0, 2}, {2, 0.1f});
  level.LevelAction();
  fx.Seconds(0.7);
  EXPECT_EQ(level.nc->position().x, 0) << "the walk starts at 0.8 s";
  fx.Seconds(0.2);
  EXPECT_TRUE(level.isRun);
  EXPECT_TRUE(stroke->freezePositionX && stroke->freezePositionY && stroke->freezeRotation)
      << "no checkpoints: the freeze check freezes the stroke";
  float x = level.nc->position().x;
  fx.Frames(10);
  EXPECT_NEAR(level.nc->position().x - x, 0.3f, 1e-4) << "0.03 per frame";
  fx.Seconds(1.7);
  EXPECT_TRUE(level.isPlay) << "the time-out decides the level";
  EXPECT_FALSE(level.isRun);
  // The time-out win does not go through the trigger verdict, so this flag stays false although
  // CheckWin has been logged once.
  EXPECT_FALSE(level.isTriggerWin);
  EXPECT_EQ(fx.LogCount("CheckWin"), 1);
  EXPECT_TRUE(level.isCheckLoseWin);
  x = level.nc->position().x;
  fx.Frames(10);
  EXPECT_EQ(level.nc->position().x, x);
}

// The step is not scaled by frame time, so one second moves the cart 0.08 x 60 = 4.8 units at 60
// frames per second but only 2.4 at 30. Making the movement time-based would change how the levels
// play and fail one of the two runs.
TEST(LevelsScripts, WalkersMoveAFixedAmountPerFrameWhateverTheFrameRate) {
  for (float fps : {60.f, 30.f}) {
    SCOPED_TRACE(fps);
    GameFixture fx(1 / fps);
    auto& level = Started<Level_16>(
        fx, [&](Level_16& l, GameObject& root) { l.obj = fx.Object("Cart", &root)->transform(); });
    // Set by hand to start the walk at once, without going through LevelAction and its delays.
    level.isRun = true;
    fx.Seconds(1);
    EXPECT_NEAR(level.obj->position().x, 0.08f * fps, 1e-3) << "0.08 per frame";
    level.LevelActionCollider();
    float x = level.obj->position().x;
    fx.Frames(5);
    EXPECT_EQ(level.obj->position().x, x) << "a reported contact stops it";
  }
}

struct EitherCase {
  bool trigger, trigger1;
  bool wins;
};

TEST(LevelsScripts, Level17WinsOnEitherCheckpointListWhateverTheLength) {
  // The full truth table of the two lists: only the row where neither checkpoint was passed loses.
  const EitherCase cases[] = {
      {true, false, true}, {false, true, true}, {true, true, true}, {false, false, false}};
  for (const EitherCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "LevelTrigger " << c.trigger << ", LevelTrigger1 " << c.trigger1);
    GameFixture fx;
    auto& level = Started<Level_17>(fx, [&](Level_17& l, GameObject& root) {
      GameObject* a = fx.StaticBox("a", {-2, 3}, {0.5f, 0.5f}, true, &root);
      GameObject* b = fx.StaticBox("b", {2, 3}, {0.5f, 0.5f}, true, &root);
      l.listLevelTrigger.push_back(a->AddComponent<LevelTrigger>());
      l.listLevelTrigger1.push_back(b->AddComponent<LevelTrigger1>());
      l.listLevelTrigger[0]->pass = c.trigger;
      l.listLevelTrigger1[0]->pass = c.trigger1;
    });
    // Far above the 30 that already loses on Level 8, to show that length plays no part in this
    // verdict.
    level.dist = 100;
    level.LevelAction();
    fx.Seconds(0.9);
    EXPECT_FALSE(level.isPlay) << "the verdict comes 1 s after LevelAction";
    fx.Seconds(0.2);
    EXPECT_EQ(level.isTriggerWin, c.wins);
    EXPECT_EQ(level.isTriggerLose, !c.wins);
  }
}

}  // namespace levels_scripts_test
