// Level scripts 21 to 40 in small scenes: which time-outs win and which lose, level 26's
// win hook without a verdict and its pinned fallen characters, level 33's once-only win
// step, level 39's two turns and latches, the walkers and turners per frame and per physics
// step, and the two homing pieces that a "box" contact catches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "level_blocks/level_trigger.h"
#include "levels/level_21.h"
#include "levels/level_22.h"
#include "levels/level_24.h"
#include "levels/level_25.h"
#include "levels/level_26.h"
#include "levels/level_27.h"
#include "levels/level_29.h"
#include "levels/level_30.h"
#include "levels/level_31.h"
#include "levels/level_32.h"
#include "levels/level_33.h"
#include "levels/level_34.h"
#include "levels/level_35.h"
#include "levels/level_36.h"
#include "levels/level_37.h"
#include "levels/level_38.h"
#include "levels/level_39.h"
#include "levels/level_40.h"
#include "levels/lv35_collider.h"
#include "levels/lv37_collider.h"
#include "levels/steps.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"

namespace levels_21_40_scripts_test {

using engine::GameObject;
using engine::Vec2;
using testing_support::GameFixture;

// Builds a level of class L in the fixture with the start arguments these tests share. The setup
// receives the new level and its root object to add props and fill the script's references;
// without one the level stays bare. The tests then call the level's hooks themselves, in the order
// a played stroke would, and let the fixture advance time.
template <class L>
L& Started(GameFixture& fx, const std::function<void(L&, GameObject&)>& setup = nullptr) {
  return StartedLevel<L>(fx, {2, true}, setup);
}

// Reads the logged verdict and not the level's flags. isTriggerWin can be set well before the
// verdict is logged, so a test that wants this to be true must let enough time pass first.
bool Won(const GameFixture& fx) { return fx.LogCount("CheckWin") > 0; }

// --- Time-outs -------------------------------------------------------------------------

struct TimeOutCase {
  // Labels the row in failure messages through SCOPED_TRACE.
  const char* name;
  /// Builds the level and returns it; the level gets no other verdict.
  std::function<Level&(GameFixture&)> start;
  // Counted from the call of LevelAction. The test looks 0.1 s before this moment and again after
  // it.
  double seconds;    ///< when the time-out runs
  // Also decides which pose must be showing at the end, the other one being hidden.
  bool lastingWins;  ///< nothing happening until then wins (else it loses)
};

// Hides the concrete level class behind Level& so that all rows fit one table.
template <class L>
std::function<Level&(GameFixture&)> Start() {
  // The return type must be spelled out: a deduced one would drop the reference and yield a level
  // by value, which cannot bind to Level&.
  return [](GameFixture& fx) -> Level& { return Started<L>(fx); };
}

TEST(Levels21To40Scripts, AnUndecidedTimeOutWinsOrLosesAsItsLevelSays) {
  // The first eight rows lose when nothing happens, the last seven win. Level 39 also has a
  // time-out, but its latches need a test of their own further down.
  const TimeOutCase cases[] = {
      {"Level_21", Start<Level_21>(), 2.5, false}, {"Level_22", Start<Level_22>(), 2.5, false},
      {"Level_24", Start<Level_24>(), 2.5, false}, {"Level_25", Start<Level_25>(), 2.5, false},
      {"Level_27", Start<Level_27>(), 2, false},   {"Level_30", Start<Level_30>(), 2.5, false},
      {"Level_31", Start<Level_31>(), 2.5, false}, {"Level_32", Start<Level_32>(), 2.5, false},
      {"Level_26", Start<Level_26>(), 2, true},    {"Level_33", Start<Level_33>(), 2.3, true},
      {"Level_34", Start<Level_34>(), 2, true},    {"Level_35", Start<Level_35>(), 1.5, true},
      {"Level_36", Start<Level_36>(), 2.5, true},  {"Level_37", Start<Level_37>(), 1.8, true},
      {"Level_40", Start<Level_40>(), 2.5, true},
  };
  for (const TimeOutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each row keeps the log of one level from deciding the verdict of the next.
    GameFixture fx;
    Level& level = c.start(fx);
    fx.Stroke(level, {0, 2}, {2, 0.1f});
    level.LevelAction();
    // For level 21 this stops at 2.4 s, just short of its time-out at 2.5 s.
    fx.Seconds(c.seconds - 0.1);
    EXPECT_FALSE(level.isCheckLoseWin) << "nothing is decided before the time-out";
    // Crosses the time-out by 0.1 s and then waits out the level's own delay before the verdict.
    // For level 21 that ends at 2.6 s plus timeDelay.
    fx.Seconds(0.2 + level.timeDelay);
    EXPECT_TRUE(level.isCheckLoseWin);
    EXPECT_EQ(Won(fx), c.lastingWins);
    // The pose may come only after the verdict, so it gets time of its own before it is checked.
    fx.Seconds(1.2);
    EXPECT_EQ(level.poseWin->activeSelf(), c.lastingWins);
    EXPECT_EQ(level.poseLose->activeSelf(), !c.lastingWins);
  }
}

TEST(Levels21To40Scripts, ATimeOutReadsTheFlagsWhenItRuns) {
  // Level 22 loses at 2.5 s unless won by then: a win in between keeps it won.
  GameFixture fx;
  auto& level = Started<Level_22>(
      fx, [&](Level_22& l, GameObject& root) { l.ob = fx.Object("Ribbon", &root); });
  level.LevelAction();
  fx.Seconds(1);
  level.LevelActionWin();
  fx.Seconds(0.1);
  EXPECT_TRUE(level.ob->activeSelf()) << "the ribbon goes 0.12 s after the win";
  fx.Seconds(0.1);
  EXPECT_FALSE(level.ob->activeSelf());
  EXPECT_TRUE(level.poseWin->activeSelf());
  // This ends at 3.2 s, past the time-out at 2.5 s, so the flags below show what the time-out did
  // when it found the level won.
  fx.Seconds(2);
  EXPECT_TRUE(Won(fx));
  EXPECT_FALSE(level.isTriggerLose);
}

// --- Level 26 --------------------------------------------------------------------------

/// A character standing on the floor: a dynamic body with a capsule, as level 26 has two.
engine::SkeletonAnimation* Character(GameFixture& fx, GameObject& root, float x) {
  GameObject* o = fx.Object("Character", &root);
  o->tag = "nc";
  // The capsule is 1 high, so its lower end is at -2, exactly the top of the floor the tests build
  // at -2.5 with height 1.
  o->transform()->SetPosition({x, -1.5f, 0});
  o->AddComponent<engine::CapsuleCollider2D>()->size = {0.5f, 1};
  o->AddComponent<engine::RigidBody2D>();
  return o->AddComponent<engine::SkeletonAnimation>();
}

TEST(Levels21To40Scripts, Level26WinHookOnlyHidesTheCharactersAndTheTimeOutEndsTheLevel) {
  GameFixture fx;
  auto& level = Started<Level_26>(fx, [&](Level_26& l, GameObject& root) {
    fx.StaticBox("Floor", {0, -2.5f}, {10, 1}, false, &root);
    l.skel = Character(fx, root, -1);
    l.skel1 = Character(fx, root, 1);
  });
  level.LevelAction();
  // Level 26 overrides the usual win: the hook hides both characters and shows the pose at once,
  // yet leaves the flags untouched, so the verdict still has to come from the time-out.
  level.LevelActionWin();
  EXPECT_FALSE(level.isPlay) << "no base verdict";
  EXPECT_FALSE(level.isTriggerWin);
  EXPECT_FALSE(level.skel->gameObject()->activeSelf());
  EXPECT_FALSE(level.skel1->gameObject()->activeSelf());
  EXPECT_TRUE(level.poseWin->activeSelf());
  // 1.9 s is just before the time-out at 2 s; the further 0.2 s below crosses it.
  fx.Seconds(1.9);
  EXPECT_FALSE(level.isCheckLoseWin) << "the level goes on to the time-out";
  fx.Seconds(0.2);
  EXPECT_TRUE(Won(fx));
}

TEST(Levels21To40Scripts, Level26LossPinsTheFallenCharactersWhereTheyAre) {
  GameFixture fx;
  auto& level = Started<Level_26>(fx, [&](Level_26& l, GameObject& root) {
    fx.StaticBox("Floor", {0, -2.5f}, {10, 1}, false, &root);
    l.skel = Character(fx, root, -1);
    l.skel1 = Character(fx, root, 1);
    for (auto* s : {l.skel.Get(), l.skel1.Get()}) {
      // The loss plays an animation by name, and the check on CurrentAnimation below relies on an
      // asset being set.
      s->animationAsset = "anim/L3_characters.anim.json";
      // Starting as kinematic makes the switch to dynamic in LevelActionUp visible to the check
      // that follows.
      s->gameObject()->GetComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Kinematic;
    }
  });
  level.LevelActionUp();
  EXPECT_EQ(engine::BodyType::Dynamic, steps::BodyOf(level.skel)->bodyType);
  fx.Seconds(1);  // they land on the floor
  // Taken after the landing and before the loss, as the height the pinned body must keep.
  float y = steps::BodyOf(level.skel)->position().y;
  level.LevelActionLose();
  EXPECT_TRUE(level.isTriggerLose);
  EXPECT_TRUE(level.poseLose->activeSelf());
  for (auto* s : {level.skel.Get(), level.skel1.Get()}) {
    EXPECT_EQ(s->CurrentAnimation(), "z-26-lose");
    EXPECT_TRUE(s->gameObject()->GetComponent<engine::CapsuleCollider2D>()->isTrigger);
  }
  // The capsule is now a trigger, so without the frozen position the body would drop through the
  // floor during this second.
  fx.Seconds(1);
  EXPECT_NEAR(steps::BodyOf(level.skel)->position().y, y, 1e-3)
      << "a trigger no longer stands on the floor, but the frozen body stays";
  // The time-out is started after the loss on purpose. Left alone it would win at 2 s, and the 2.2
  // s below run past that.
  level.LevelAction();
  fx.Seconds(2.2);
  EXPECT_FALSE(Won(fx)) << "the time-out yields to the loss";
}

TEST(Levels21To40Scripts, Level26LossAfterTheWinHookPinsTheHiddenCharactersSafely) {
  GameFixture fx;
  auto& level = Started<Level_26>(fx, [&](Level_26& l, GameObject& root) {
    fx.StaticBox("Floor", {0, -2.5f}, {10, 1}, false, &root);
    l.skel = Character(fx, root, -1);
    l.skel1 = Character(fx, root, 1);
  });
  level.LevelActionUp();
  fx.Seconds(0.5);
  level.LevelActionWin();  // hides both: their bodies leave the world
  fx.Frame();
  level.LevelActionLose();
  fx.Seconds(0.2);
  EXPECT_TRUE(level.isTriggerLose);
  engine::RigidBody2D* rb = steps::BodyOf(level.skel);
  // The three constraints must be recorded even though the body is out of the world when the loss
  // sets them.
  EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && rb->freezeRotation);
  float y = rb->position().y;
  level.skel->gameObject()->SetActive(true);  // back in the world, pinned where it was
  // Half a second of simulation shows that the constraints set while hidden hold once the body is
  // back. Without them it would fall, its capsule having become a trigger.
  fx.Seconds(0.5);
  EXPECT_NEAR(rb->position().y, y, 1e-3);
}

// --- Level 33 --------------------------------------------------------------------------

TEST(Levels21To40Scripts, Level33WinStepRunsOnceWhicheverComesFirst) {
  // Both orders must end in the same state. In the first round the contact wins and the time-out
  // comes second; in the other the time-out does the win step by itself.
  for (bool contactFirst : {true, false}) {
    SCOPED_TRACE(contactFirst ? "contact" : "time-out");
    GameFixture fx;
    auto& level = Started<Level_33>(fx, [&](Level_33& l, GameObject& root) {
      // The checkpoint is added as already passed, so a contact is allowed to win.
      AddCheckpoint(fx, l, root, true);
      l.obj = fx.Object("Rope", &root);
      // Hidden at first, so that the check at 0.2 s shows the level turning it on. The kinematic
      // body below serves the same purpose for its release.
      l.obj->SetActive(false);
      l.rig = fx.DynamicBox("Bucket", {0, 3}, {0.5f, 0.5f}, "box", &root);
      l.rig->bodyType = engine::BodyType::Kinematic;
      auto* skel = fx.Object("Character", &root)->AddComponent<engine::SkeletonAnimation>();
      skel->animationAsset = "anim/L3_characters.anim.json";
      l.skel = skel;
    });
    level.LevelActionUp();
    level.LevelAction();
    fx.Seconds(0.2);
    EXPECT_TRUE(level.obj->activeSelf());
    EXPECT_EQ(level.rig->bodyType, engine::BodyType::Dynamic);
    if (contactFirst) level.LevelActionCollider();
    // Together with the 0.2 s above this reaches 2.5 s, past the time-out at 2.3 s, so both
    // triggers have had their turn in the contact round.
    fx.Seconds(2.3);
    // In this level isRun is the latch of the win step: once it is set, a later contact or loss
    // does nothing more.
    EXPECT_TRUE(level.isRun);
    EXPECT_TRUE(level.isTriggerWin);
    EXPECT_FALSE(level.obj->activeSelf());
    EXPECT_EQ(level.skel->CurrentAnimation(), "z-33-win");
    EXPECT_TRUE(level.isSoundWin);
    // A restarted animation would fall back to the start of its track, so a time that keeps
    // growing shows that it played on.
    float animTime = level.skel->TrackTime();
    level.LevelActionCollider();
    fx.Frame();
    EXPECT_GT(level.skel->TrackTime(), animTime) << "a second contact does not restart it";
    level.LevelActionLose();
    EXPECT_TRUE(level.rig->gameObject()->activeSelf()) << "no lose step after the win step";
    EXPECT_FALSE(level.poseLose->activeSelf());
  }
}

TEST(Levels21To40Scripts, Level33ContactBeforeTheCheckpointsIsNoWin) {
  GameFixture fx;
  // The checkpoint is not passed here. The contact must then leave the latch open, so that a later
  // win is still possible.
  auto& level = Started<Level_33>(
      fx, [&](Level_33& l, GameObject& root) { AddCheckpoint(fx, l, root, false); });
  level.LevelActionCollider();
  EXPECT_FALSE(level.isRun);
  EXPECT_FALSE(level.isTriggerWin);
}

// --- Level 39 --------------------------------------------------------------------------

Level_39& StartedLevel39(GameFixture& fx) {
  // obj is the transform that the script turns; ob is the one whose object a contact hides.
  return Started<Level_39>(fx, [&](Level_39& l, GameObject& root) {
    l.obj = fx.Object("Wheel", &root)->transform();
    l.ob = fx.Object("Arrow", &root)->transform();
  });
}

TEST(Levels21To40Scripts, Level39TimeOutLatchesBeforeItsLossSoOnlyTheControllerPoses) {
  GameFixture fx;
  auto& level = StartedLevel39(fx);
  level.LevelAction();
  // Just past the time-out at 2 s. isK is the latch that a later contact or loss finds closed.
  fx.Seconds(2.05);
  EXPECT_TRUE(level.isK);
  EXPECT_TRUE(level.isTriggerLose);
  fx.Seconds(0.3);
  EXPECT_FALSE(level.poseLose->activeSelf()) << "the script schedules no lose pose";
  // A late contact still sets isRun and hides ob, but the closed latch keeps it from winning.
  level.LevelActionCollider();
  EXPECT_TRUE(level.isRun);
  EXPECT_FALSE(level.ob->gameObject()->activeSelf());
  fx.Seconds(0.3);
  EXPECT_FALSE(level.isTriggerWin) << "a contact after the time-out only turns and hides";
  EXPECT_FALSE(level.poseWin->activeSelf());
  fx.Seconds(1);
  EXPECT_TRUE(level.poseLose->activeSelf()) << "the controller's pose after its check";
}

TEST(Levels21To40Scripts, Level39TurnsPerPhysicsStepByItsFlags) {
  struct Case {
    bool isRun, isK1;
    float perStep;
  };
  // The two flags add up: isRun gives +4 degrees a step and isK1 gives -2, so both together give
  // +2.
  for (Case c : {Case{true, false, 4}, Case{false, true, -2}, Case{true, true, 2}}) {
    SCOPED_TRACE(testing::Message() << "isRun " << c.isRun << ", isK1 " << c.isK1);
    GameFixture fx;
    auto& level = StartedLevel39(fx);
    // LevelAction is not called, so no timer of the script changes the flags set here.
    level.isRun = c.isRun;
    level.isK1 = c.isK1;
    fx.Seconds(0.5);  // 25 physics steps
    // 0.5 s holds 25 steps, so the three cases end at 100, -50 and 50 degrees.
    EXPECT_NEAR(level.obj->localRotation(), 25 * c.perStep, 1e-3);
    level.isPlay = true;
    float r = level.obj->localRotation();
    fx.Seconds(0.2);
    // The comparison is exact because no step may touch the angle once isPlay is set.
    EXPECT_EQ(level.obj->localRotation(), r) << "a decided level stops the turn";
  }
}

TEST(Levels21To40Scripts, Level39ContactInTimeWinsOnceWithItsPose) {
  GameFixture fx;
  auto& level = StartedLevel39(fx);
  level.LevelAction();
  fx.Seconds(0.5);
  EXPECT_TRUE(level.isK1) << "no win by 0.4 s: the wheel turns back";
  // The contact comes before the time-out at 2 s and is doubled, as touching bodies may report
  // more than once. The second call must not disturb the win.
  level.LevelActionCollider();
  level.LevelActionCollider();
  fx.Seconds(0.2);
  EXPECT_TRUE(level.isTriggerWin);
  EXPECT_TRUE(level.poseWin->activeSelf());
  level.LevelActionLose();
  fx.Seconds(0.3);
  EXPECT_FALSE(level.poseLose->activeSelf());
  // The clock is now at 3 s, past the time-out, which must leave the won level alone.
  fx.Seconds(2);
  EXPECT_TRUE(Won(fx));
}

// --- Walkers and turners -----------------------------------------------------------------

TEST(Levels21To40Scripts, Level29PushesItsDynamicBodyEveryFrameOnTopOfThePhysics) {
  GameFixture fx;
  auto& level = Started<Level_29>(fx, [&](Level_29& l, GameObject& root) {
    // The top of the floor is at 0. The cart, 0.5 high and centred at 0.26, starts 0.01 above it
    // and comes to rest at 0.25.
    fx.StaticBox("Floor", {0, -0.5f}, {40, 1}, false, &root);
    l.rig = fx.DynamicBox("Cart", {5, 0.26f}, {0.5f, 0.5f}, "nc", &root);
    l.rig->bodyType = engine::BodyType::Kinematic;
    l.obj = fx.Object("Sign", &root);
  });
  level.LevelActionUp();
  EXPECT_EQ(level.rig->bodyType, engine::BodyType::Dynamic);
  // Two frames let the released body settle before its x is taken as the starting point.
  fx.Frames(2);
  float x = level.rig->transform()->position().x;
  fx.Frames(30);
  // 30 frames at 0.08 make 2.4 units to the left. The height check after it shows that moving the
  // body every frame does not lift it or push it into the floor.
  EXPECT_NEAR(level.rig->transform()->position().x - x, -2.4f, 0.02f) << "0.08 per frame";
  EXPECT_NEAR(level.rig->position().y, 0.25f, 0.02f) << "still resting on the floor";
  level.LevelActionCollider();  // no checkpoints: passed
  EXPECT_TRUE(level.isTriggerWin);
  EXPECT_FALSE(level.obj->activeSelf());
  x = level.rig->transform()->position().x;
  // Ten more pushes would move it 0.8, far beyond the tolerance of 0.02.
  fx.Frames(10);
  EXPECT_NEAR(level.rig->transform()->position().x, x, 0.02f) << "the decided level stops it";
}

TEST(Levels21To40Scripts, Level29ContactBeforeTheCheckpointsLosesAndRemovesTheBody) {
  GameFixture fx;
  auto& level = Started<Level_29>(fx, [&](Level_29& l, GameObject& root) {
    // An open checkpoint turns the contact into a loss here, while level 33 simply ignores such a
    // contact.
    AddCheckpoint(fx, l, root, false);
    l.rig = fx.DynamicBox("Cart", {5, 0.26f}, {0.5f, 0.5f}, "nc", &root);
  });
  level.LevelActionCollider();
  EXPECT_TRUE(level.isTriggerLose);
  EXPECT_FALSE(level.rig->gameObject()->activeSelf());
  EXPECT_TRUE(level.poseLose->activeSelf());
}

TEST(Levels21To40Scripts, Level34TurnsClockwisePerStepUntilAContactAfterTheCheckpoints) {
  GameFixture fx;
  LevelTrigger* checkpoint = nullptr;
  auto& level = Started<Level_34>(fx, [&](Level_34& l, GameObject& root) {
    l.obj = fx.Object("Paddle", &root)->transform();
    // The pointer is kept so that the test can pass the checkpoint halfway and try the same
    // contact before and after.
    checkpoint = AddCheckpoint(fx, l, root, false);
  });
  level.LevelAction();
  fx.Seconds(0.3);
  EXPECT_EQ(level.obj->localRotation(), 0) << "the turn starts at 0.35 s";
  // Brings the clock to 0.8 s, well into the turn, so the angle sampled next is measured between
  // two moments of steady motion.
  fx.Seconds(0.5);
  float r = level.obj->localRotation();
  fx.Seconds(0.2);  // 10 physics steps
  // Ten steps of -1 degree each. Comparing two samples keeps the exact start of the turn out of
  // the result.
  EXPECT_NEAR(level.obj->localRotation() - r, -10, 1e-3);
  level.LevelActionCollider();
  EXPECT_TRUE(level.isRun) << "a contact before the checkpoints does not stop it";
  checkpoint->pass = true;
  level.LevelActionCollider();
  EXPECT_FALSE(level.isRun);
  r = level.obj->localRotation();
  // 0.45 s after the contact the pose is still due; the 0.1 s below carries the clock past 0.5 s.
  fx.Seconds(0.45);
  EXPECT_EQ(level.obj->localRotation(), r);
  EXPECT_FALSE(level.poseWin->activeSelf());
  fx.Seconds(0.1);
  EXPECT_TRUE(level.poseWin->activeSelf()) << "the pose 0.5 s after the contact";
}

TEST(Levels21To40Scripts, Level40PropsCloseInPerStepAndAContactStopsThem) {
  GameFixture fx;
  auto& level = Started<Level_40>(fx, [&](Level_40& l, GameObject& root) {
    l.ob = fx.Object("Left", &root)->transform();
    l.ob1 = fx.Object("Right", &root)->transform();
    l.ob->SetPosition({-2, 0, 0});
    l.ob1->SetPosition({2, 0, 0});
  });
  level.LevelAction();
  // Lets the walls begin to move before the first gap is taken.
  fx.Seconds(0.4);
  float gap = level.ob1->position().x - level.ob->position().x;
  fx.Seconds(0.2);  // 10 physics steps
  // The gap shrinks by 0.06 a step, so by 0.6 over ten steps.
  EXPECT_NEAR(gap - (level.ob1->position().x - level.ob->position().x), 0.6f, 1e-4);
  // There are no checkpoints, so the first contact passes and wins. The second one must not change
  // that.
  level.LevelActionCollider();
  level.LevelActionCollider();
  float x = level.ob->position().x;
  fx.Seconds(0.2);
  EXPECT_EQ(level.ob->position().x, x);
  EXPECT_TRUE(level.isTriggerWin);
  EXPECT_TRUE(level.poseWin->activeSelf());
  level.LevelActionLose();
  fx.Seconds(0.3);
  EXPECT_FALSE(level.poseLose->activeSelf()) << "the latch keeps the lose pose away";
}

// --- Level 38 --------------------------------------------------------------------------

TEST(Levels21To40Scripts, Level38ContactWinsHalfASecondLaterUnlessLostMeanwhile) {
  for (bool lostMeanwhile : {false, true}) {
    SCOPED_TRACE(lostMeanwhile ? "lost meanwhile" : "contact only");
    GameFixture fx;
    auto& level = Started<Level_38>(fx, [&](Level_38& l, GameObject& root) {
      l.nc = fx.Object("Kitten", &root)->transform();
      l.Pos = fx.Object("Basket", &root)->transform();
      // The target is placed away from the kitten, so equal positions below can only come from the
      // win moving it there.
      l.Pos->SetPosition({1, -2, 0});
    });
    level.LevelActionCollider();
    fx.Seconds(0.2);
    // The loss falls at 0.2 s, between the contact and its delayed win at 0.5 s. The next wait
    // ends at 0.6 s, when the pending win must have found the level lost.
    if (lostMeanwhile) level.LevelActionLose();
    fx.Seconds(0.4);
    EXPECT_EQ(level.isTriggerWin, !lostMeanwhile);
    EXPECT_EQ(level.nc->position() == level.Pos->position(), !lostMeanwhile);
    EXPECT_EQ(level.poseWin->activeSelf(), !lostMeanwhile);
    EXPECT_EQ(level.poseLose->activeSelf(), lostMeanwhile);
  }
}

// --- Homing pieces ---------------------------------------------------------------------

struct HomingScene {
  // These are plain pointers into the fixture's scene, valid as long as that fixture lives.
  GameObject* piece;
  engine::RigidBody2D* box;
  // Starts open; a test sets its pass flag when it wants contacts to count.
  LevelTrigger* checkpoint;
  GameObject* flash;
};

/// A homing piece running right toward its target and a "box" body in its way; the piece
/// carries the collider type its component turns into a trigger.
template <class L, class Piece, class Shape>
HomingScene BuildHoming(GameFixture& fx, L*& level, Piece*& component) {
  // Filled inside the setup through reference captures, along with the two output pointers, so all
  // are set when Started returns. The component's link to its level is left to the caller, because
  // the field is called lv35 in one class and lv37 in the other.
  HomingScene s{};
  level = &Started<L>(fx, [&](L& l, GameObject& root) {
    s.checkpoint = AddCheckpoint(fx, l, root, false);
    GameObject* target = fx.Object("Target", &root);
    target->transform()->SetPosition({4, 0, 0});
    s.flash = fx.Object("Flash", &root);
    s.piece = fx.Object("Piece", &root);
    s.piece->AddComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Kinematic;
    // Only the branch for the given shape is instantiated, so neither class needs the other's
    // radius or points.
    if constexpr (std::is_same_v<Shape, engine::CircleCollider2D>) {
      s.piece->AddComponent<Shape>()->radius = 0.25f;
    } else {
      // A square with half side 0.25, matching the reach of the circle along x.
      s.piece->AddComponent<Shape>()->points = {
          {-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
    }
    s.piece->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite("art/ball.svg");
    component = s.piece->template AddComponent<Piece>();
    component->Pos = target->transform();
    component->flash = s.flash->transform();
    // A different picture from the renderer's first one, so that the swap on a catch can be seen.
    component->sp = engine::Sprite("art/coin.svg");
    // The box's near side is at 1.05 and the piece's front at 0.25. At 4 units per second the gap
    // of 0.8 takes 0.2 s.
    s.box = fx.DynamicBox("Box", {1.2f, 0}, {0.3f, 0.3f}, "box", &root);
    // There is no floor, so with gravity the box would fall out of the piece's way.
    s.box->gravityScale = 0;
  });
  return s;
}

TEST(Levels21To40Scripts, HomingPiecesRunOnlyWhileTheirLevelRuns) {
  GameFixture fx;
  Level_35* level = nullptr;
  Lv35Collider* piece = nullptr;
  HomingScene s = BuildHoming<Level_35, Lv35Collider, engine::CircleCollider2D>(fx, level, piece);
  piece->lv35 = level;
  EXPECT_EQ(piece->speed, 4);
  // The level's run flag is still off, so ten frames must not move the piece at all.
  fx.Frames(10);
  EXPECT_EQ(s.piece->transform()->position().x, 0);
  level->isRun = true;
  // Six frames cover 0.4 units, half the way to the box, so no contact disturbs the measured
  // speed.
  fx.Frames(6);
  EXPECT_NEAR(s.piece->transform()->position().x, 6 * 4.f / 60, 1e-4) << "4 units per second";
  level->LevelActionCollider();
  EXPECT_FALSE(level->isRun) << "the level's contact ends the run";
}

TEST(Levels21To40Scripts, Lv35MovesOnAfterAnEarlyContactWhileLv37StopsAtTheFirst) {
  {
    SCOPED_TRACE("Lv35Collider");
    GameFixture fx;
    Level_35* level = nullptr;
    Lv35Collider* piece = nullptr;
    HomingScene s = BuildHoming<Level_35, Lv35Collider, engine::CircleCollider2D>(fx, level, piece);
    piece->lv35 = level;
    level->isRun = true;
    fx.Seconds(0.5);  // it has met the box by now
    EXPECT_EQ(piece->speed, 4) << "the checkpoint is not passed: no catch";
    EXPECT_FALSE(s.piece->GetComponent<engine::CircleCollider2D>()->isTrigger);
    EXPECT_TRUE(s.flash->activeSelf());
    s.checkpoint->pass = true;
    // The first meeting has shoved the box along, so it is put ahead again for a new contact. The
    // free gap is 1 - 0.25 - 0.15 = 0.6, covered in 0.15 s of the half second below.
    s.box->transform()->SetPosition({s.piece->transform()->position().x + 1, 0, 0});
    // Clears the speed left from the shove, which could carry the box away from the piece.
    s.box->SetVelocity({0, 0});
    fx.Seconds(0.5);
    EXPECT_EQ(piece->speed, 0) << "caught once every checkpoint is passed";
    EXPECT_TRUE(s.piece->GetComponent<engine::CircleCollider2D>()->isTrigger);
    EXPECT_EQ(s.piece->GetComponent<engine::SpriteRenderer>()->sprite.path, "art/coin.svg");
    EXPECT_FALSE(s.flash->activeSelf());
    float x = s.piece->transform()->position().x;
    // At its old speed the piece would cover a third of a unit in these frames.
    fx.Frames(5);
    EXPECT_EQ(s.piece->transform()->position().x, x);
  }
  {
    SCOPED_TRACE("Lv37Collider");
    GameFixture fx;
    Level_37* level = nullptr;
    Lv37Collider* piece = nullptr;
    HomingScene s =
        BuildHoming<Level_37, Lv37Collider, engine::PolygonCollider2D>(fx, level, piece);
    piece->lv37 = level;
    // The checkpoint stays open throughout this half, and the piece is caught all the same.
    // LevelAction itself starts the run here.
    level->LevelAction();
    EXPECT_TRUE(level->isRun);
    fx.Seconds(0.5);
    EXPECT_EQ(piece->speed, 0) << "the first box contact catches it";
    EXPECT_TRUE(s.piece->GetComponent<engine::PolygonCollider2D>()->isTrigger);
    EXPECT_FALSE(s.flash->activeSelf());
    // The piece stopped short of where the box first stood, so it was held at the contact and did
    // not pass through.
    EXPECT_LT(s.piece->transform()->position().x, 1.2f);
  }
}

}  // namespace levels_21_40_scripts_test
