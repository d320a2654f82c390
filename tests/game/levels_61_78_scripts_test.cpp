// Level scripts 61 to 78 in small scenes: the time-outs and their latched poses, the parts
// of level 63 kept out of play until LevelAction, the floating stroke and closing bodies of
// level 73, the single-step push of level 75 and the steady push of level 77.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/time/clock.h"
#include "level_blocks/level_trigger.h"
#include "levels/level_61.h"
#include "levels/level_62.h"
#include "levels/level_63.h"
#include "levels/level_73.h"
#include "levels/level_75.h"
#include "levels/level_76.h"
#include "levels/level_77.h"
#include "levels/level_78.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"

namespace levels_61_78_scripts_test {

using engine::BodyType;
using engine::GameObject;
using engine::Handle;
using engine::RigidBody2D;
using engine::Vec2;
using testing_support::GameFixture;

/// A level with its three poses, whose start step has run, playing a level other than 1.
template <class L>
L& Started(GameFixture& fx, const std::function<void(L&, GameObject&)>& setup = nullptr) {
  // Every script class is started with the same level number, 62, whatever its own number is. L
  // must be named at the call, since it cannot be deduced from a lambda passed as `setup`.
  return StartedLevel<L>(fx, {62, false}, setup);
}

/// A body that waits still in the scene until a script releases it.
RigidBody2D* Waiting(GameFixture& fx, GameObject& root, const char* name, Vec2 at) {
  // Built as a dynamic box and then switched to kinematic, so gravity leaves it hanging where it
  // was put and a change back to Dynamic is the script's doing.
  RigidBody2D* rb = fx.DynamicBox(name, at, {0.5f, 0.5f}, "Untagged", &root);
  rb->bodyType = BodyType::Kinematic;
  return rb;
}

// All three flags must be set; a body that can still rotate does not count as frozen.
bool Frozen(const RigidBody2D& rb) {
  return rb.freezePositionX && rb.freezePositionY && rb.freezeRotation;
}

// --- Release, time-out and latched poses of levels 61, 62, 76 and 78 ---------------------

enum class Event { None, Win, Lose };
// There is no undecided outcome: each row expects the level to be decided by the end of the run.
enum class Outcome { Won, Lost };

// The level is kept as text so that one table can hold several classes; the test turns the text
// into a template argument.
struct TimeOutCase {
  const char* level;
  Event before;  ///< verdict hook called at 1 s (a trigger's report)
  Outcome outcome;
};

/// Runs one level class through LevelAction, an optional verdict at 1 s and its time-out.
template <class L>
void RunTimeOut(const TimeOutCase& c) {
  // The run is sampled at 1 s, 2 s and 2.7 s. Without an early verdict isRun must still be false
  // at 2 s and true at 2.7 s, so the time-out and its pose have to fall between the last two
  // samples. With an early verdict the same samples show that the later time-out does not overturn
  // it.
  GameFixture fx;
  RigidBody2D* prop = nullptr;
  auto& level = Started<L>(fx, [&](L& l, GameObject& root) {
    // The body is handed to the level during setup, so it is in `rbs` before LevelAction releases
    // the list.
    prop = Waiting(fx, root, "prop", {0, 3});
    l.rbs.push_back(prop);
  });
  fx.Stroke(level, {0, 0}, {2, 0.1f});
  level.LevelAction();
  EXPECT_EQ(prop->bodyType, BodyType::Dynamic) << "released at LevelAction";
  EXPECT_EQ(fx.LogCount("Action"), 1);
  fx.Seconds(1);
  if (c.before == Event::Win) level.LevelActionWin();
  if (c.before == Event::Lose) level.LevelActionLose();
  fx.Seconds(1.0);
  // For a row with no earlier verdict this also proves that the time-out pose has not come yet.
  EXPECT_EQ(level.isRun, c.before != Event::None) << "a verdict's delayed pose latches isRun";
  fx.Seconds(0.7);
  EXPECT_TRUE(level.isPlay);
  // Both flags are checked, so a level that reported a win and a loss together would fail
  // whichever outcome is expected.
  EXPECT_EQ(level.isTriggerWin, c.outcome == Outcome::Won);
  EXPECT_EQ(level.isTriggerLose, c.outcome == Outcome::Lost);
  EXPECT_TRUE(level.isRun);
  EXPECT_EQ(level.poseWin->activeSelf(), c.outcome == Outcome::Won);
  EXPECT_EQ(level.poseLose->activeSelf(), c.outcome == Outcome::Lost);
}

// Levels 61 and 62 lose when time runs out, levels 76 and 78 win. The rows with an earlier verdict
// against that default matter most: they fail if the time-out declares its result over a decided
// level.
TEST(Levels61To78Scripts, TimeOutsDeclareWhatNoTriggerDeclared) {
  const TimeOutCase cases[] = {
      // Level 61: a win must come in time.
      {"Level_61", Event::None, Outcome::Lost},
      {"Level_61", Event::Win, Outcome::Won},
      // Level 62: only an undecided level loses at the time-out.
      {"Level_62", Event::None, Outcome::Lost},
      {"Level_62", Event::Lose, Outcome::Lost},
      {"Level_62", Event::Win, Outcome::Won},
      // Levels 76 and 78: lasting wins.
      {"Level_76", Event::None, Outcome::Won},
      {"Level_76", Event::Lose, Outcome::Lost},
      {"Level_78", Event::None, Outcome::Won},
      {"Level_78", Event::Lose, Outcome::Lost},
  };
  for (const TimeOutCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.level << ", verdict before " << static_cast<int>(c.before));
    // Converted to std::string so that the comparisons below look at the characters and not at
    // pointers.
    const std::string name = c.level;
    // A name that matches none of these lines runs nothing, so a new level needs a line here as
    // well as rows in the table.
    if (name == "Level_61") RunTimeOut<Level_61>(c);
    if (name == "Level_62") RunTimeOut<Level_62>(c);
    if (name == "Level_76") RunTimeOut<Level_76>(c);
    if (name == "Level_78") RunTimeOut<Level_78>(c);
  }
}

TEST(Levels61To78Scripts, Level61WinAfterTheTimeOutLossKeepsTheFirstPose) {
  // The time-out loss must be in place first, hence the fatal check; otherwise the late win would
  // be an ordinary one. The 0.3 s that follow give a second pose time to appear if the latch
  // failed to hold it back.
  GameFixture fx;
  auto& level = Started<Level_61>(fx);
  level.LevelAction();
  fx.Seconds(2.7);
  ASSERT_TRUE(level.isTriggerLose);
  level.LevelActionWin();
  fx.Seconds(0.3);
  EXPECT_FALSE(level.isTriggerWin);
  EXPECT_TRUE(level.poseLose->activeSelf());
  EXPECT_FALSE(level.poseWin->activeSelf()) << "the latch keeps the second pose away";
}

TEST(Levels61To78Scripts, Level61FreezesTheStrokeAt08SecondsOnlyWhenItPassedTheCheckpoints) {
  // The samples at 0.7 s and 0.9 s enclose the freeze at 0.8 s. The checkpoint sits at (4, 4),
  // well clear of the stroke around the origin, so `passed` decides its state and not a contact.
  for (bool passed : {true, false}) {
    SCOPED_TRACE(passed ? "passed" : "missed");
    GameFixture fx;
    auto& level = Started<Level_61>(fx, [&](Level_61& l, GameObject& root) {
      AddCheckpoint(fx, l, root, passed, {4, 4});
    });
    RigidBody2D* stroke = fx.Stroke(level, {0, 0}, {2, 0.1f});
    level.LevelAction();
    fx.Seconds(0.7);
    EXPECT_FALSE(Frozen(*stroke));
    fx.Seconds(0.2);
    EXPECT_EQ(Frozen(*stroke), passed);
  }
}

// The same two columns serve both levels: a win hides the list of level 62, a loss hides that of
// level 76.
struct HiddenListCase {
  bool win;
  bool hidden;  ///< the list's objects are hidden afterwards
};

// The verdict hooks are called without LevelAction before them, so the hiding is tested apart from
// the release and the time-out. Each level gets the verdict that hides its list and the one that
// must leave it visible.
TEST(Levels61To78Scripts, Level62HidesItsListOnAWinAndLevel76OnALoss) {
  const HiddenListCase cases62[] = {{true, true}, {false, false}};
  for (const HiddenListCase& c : cases62) {
    SCOPED_TRACE(testing::Message() << "Level_62 win " << c.win);
    GameFixture fx;
    auto& level = Started<Level_62>(
        fx, [&](Level_62& l, GameObject& root) { l.offWins.push_back(fx.Object("rope", &root)); });
    c.win ? level.LevelActionWin() : level.LevelActionLose();
    // Checked right after the hook, with no frame in between: the hiding belongs to the delayed
    // pose and not to the hook itself.
    EXPECT_TRUE(level.offWins[0]->activeSelf()) << "only after the pose delay";
    fx.Seconds(0.2);
    EXPECT_EQ(level.offWins[0]->activeSelf(), !c.hidden);
  }
  const HiddenListCase cases76[] = {{false, true}, {true, false}};
  for (const HiddenListCase& c : cases76) {
    SCOPED_TRACE(testing::Message() << "Level_76 win " << c.win);
    GameFixture fx;
    auto& level = Started<Level_76>(
        fx, [&](Level_76& l, GameObject& root) { l.offLoses.push_back(fx.Object("vase", &root)); });
    c.win ? level.LevelActionWin() : level.LevelActionLose();
    fx.Seconds(0.2);
    EXPECT_EQ(level.offLoses[0]->activeSelf(), !c.hidden);
  }
}

// --- Level 63: parts out of play until LevelAction ----------------------------------------

struct Level63Scene {
  // These pointers own nothing and point at objects built in the fixture, so they are of use only
  // while that fixture lives. Level63 fills them in during setup.
  RigidBody2D* box = nullptr;  ///< `rb`: out of the simulation until LevelAction
  GameObject* shelf = nullptr;
  RigidBody2D* ball = nullptr;  ///< falls onto the shelf once it is in play
};

Level_63& Level63(GameFixture& fx, Level63Scene& s) {
  // The shelf's top is at 0 + 0.1 and the ball's half height is 0.2, so a ball at rest has its
  // centre at 0.3. The shelf spans x from 1 to 3; the box at x = -2 falls past it without touching
  // it.
  return Started<Level_63>(fx, [&](Level_63& l, GameObject& root) {
    s.box = fx.DynamicBox("box", {-2, 2}, {0.5f, 0.5f}, "Untagged", &root);
    s.box->simulated = false;
    l.rb = s.box;
    s.shelf = fx.StaticBox("shelf", {2, 0}, {2, 0.2f}, false, &root);
    auto* shelfCollider = s.shelf->GetComponent<engine::BoxCollider2D>();
    // Only the collider is switched off; the shelf object stays active.
    shelfCollider->SetEnabled(false);
    l.colliders.push_back(shelfCollider);
    s.ball = fx.DynamicBox("ball", {2, 3}, {0.4f, 0.4f}, "Untagged", &root);
  });
}

TEST(Levels61To78Scripts, Level63CollidersAndBodyTakeNoPartUntilLevelAction) {
  for (bool action : {false, true}) {
    SCOPED_TRACE(action ? "after LevelAction" : "before LevelAction");
    GameFixture fx;
    Level63Scene s;
    auto& level = Level63(fx, s);
    if (action) level.LevelAction();
    fx.Seconds(1);
    if (action) {
      EXPECT_LT(s.box->position().y, 0) << "in the simulation it falls";
      // Shelf top 0.1 plus half the ball 0.2; the tolerance leaves room for the solver's contact
      // gap.
      EXPECT_NEAR(s.ball->position().y, 0.1f + 0.2f, 0.05f) << "the ball rests on the shelf";
    } else {
      EXPECT_EQ(s.box->position(), Vec2(-2, 2)) << "out of the simulation it stays put";
      // With its centre below -0.5 the top of the ball is below -0.3, under the shelf's lower face
      // at -0.1, so it has fallen right through.
      EXPECT_LT(s.ball->position().y, -0.5f) << "the shelf's collider is not there yet";
    }
  }
}

TEST(Levels61To78Scripts, Level63WithoutAWinIn15SecondsAsksForALoss) {
  // Samples at 1.45 s and 1.55 s enclose the 1.5 s limit. In the run with a win isCheckLoseWin is
  // already true at the first sample; in the other it turns true only between the two.
  for (bool win : {false, true}) {
    SCOPED_TRACE(win ? "win at 1 s" : "no win");
    GameFixture fx;
    Level63Scene s;
    auto& level = Level63(fx, s);
    level.LevelAction();
    fx.Seconds(1.0);
    if (win) {
      level.LevelActionWin();
      // No time passes before this check, unlike in the levels whose pose follows the verdict
      // after a delay.
      EXPECT_TRUE(level.poseWin->activeSelf()) << "the win shows its pose at once";
    }
    fx.Seconds(0.45);
    EXPECT_EQ(level.isCheckLoseWin, win);
    fx.Seconds(0.1);
    EXPECT_TRUE(level.isCheckLoseWin);
    EXPECT_EQ(fx.LogCount("CheckWin"), win ? 1 : 0)
        << "without a win the loss goes straight to the controller";
    EXPECT_FALSE(level.isTriggerLose);
    // Says something only about the run without a win, where isPlay must still be false just after
    // the limit. The loss pose is looked for 1.2 s later.
    EXPECT_FALSE(level.isPlay && !win);
    fx.Seconds(1.2);
    EXPECT_EQ(level.poseLose->activeSelf(), !win);
  }
}

// --- Level 73: floating stroke, closing bodies ---------------------------------------------

struct Level73Scene {
  // `left` and `right` become the level's ob and ob1 and close in on each other from x = -3 and x
  // = 3.
  RigidBody2D* left = nullptr;
  RigidBody2D* right = nullptr;
  RigidBody2D* stroke = nullptr;
};

// The stroke is drawn after the level has started and lies at y = 3, clear of the two bodies at y
// = 0, so contacts play no part unless a test calls the contact hook itself.
Level_73& Level73(GameFixture& fx, Level73Scene& s, bool checkpointPassed) {
  auto& level = Started<Level_73>(fx, [&](Level_73& l, GameObject& root) {
    s.left = Waiting(fx, root, "left", {-3, 0});
    s.right = Waiting(fx, root, "right", {3, 0});
    l.ob = s.left;
    l.ob1 = s.right;
    AddCheckpoint(fx, l, root, checkpointPassed, {4, 4});
  });
  s.stroke = fx.Stroke(level, {0, 3}, {2, 0.1f});
  return level;
}

TEST(Levels61To78Scripts, Level73StrokeFloatsAndBodiesCloseInFrom03Seconds) {
  // One physics step per frame makes a count of frames a count of moves, which the exact distances
  // below rely on.
  GameFixture fx(engine::Clock::kFixedDeltaTime);  // one physics step per frame
  Level73Scene s;
  auto& level = Level73(fx, s, false);
  level.LevelAction();
  fx.Seconds(0.2);
  EXPECT_FALSE(level.isRun);
  while (!level.isRun) fx.Frame();
  // The loop above stops on the first frame with isRun set, and the body must not have moved by
  // then. Ten further steps of 0.02 then give 0.2: left from -3 to -2.8, right from 3 to 2.8.
  EXPECT_EQ(s.left->position().x, -3) << "no move before 0.3 s";
  fx.Frames(10);
  EXPECT_NEAR(s.left->position().x, -3 + 0.2f, 1e-4f) << "0.02 per physics step";
  EXPECT_NEAR(s.right->position().x, 3 - 0.2f, 1e-4f);
  fx.Seconds(0.6);
  EXPECT_FALSE(Frozen(*s.stroke)) << "the checkpoint was missed";
  // The stroke is not frozen, as the line before shows, so its unchanged height can only come from
  // the missing gravity.
  EXPECT_NEAR(s.stroke->position().y, 3, 1e-4f) << "gravity scale 0: the stroke floats";
}

TEST(Levels61To78Scripts, Level73BodiesStopOnAnyVerdictOrOnAPassingContact) {
  // `passed` sets the checkpoint's state and `stops` says whether the bodies halt after `event`.
  // The last two rows differ in the checkpoint alone: a contact counts only when it was passed.
  struct Case {
    const char* name;
    std::function<void(Level_73&)> event;
    bool passed;
    bool stops;
  };
  const Case cases[] = {
      {"loss", [](Level_73& l) { l.LevelActionLose(); }, false, true},
      {"win", [](Level_73& l) { l.LevelActionWin(); }, false, true},
      {"contact, all passed", [](Level_73& l) { l.LevelActionCollider(); }, true, true},
      {"contact, checkpoint missed", [](Level_73& l) { l.LevelActionCollider(); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture fx(engine::Clock::kFixedDeltaTime);
    Level73Scene s;
    auto& level = Level73(fx, s, c.passed);
    level.LevelAction();
    // Beyond the 0.3 s start, so the bodies are already moving when the event comes.
    fx.Seconds(0.5);
    c.event(level);
    const float x = s.left->position().x;
    fx.Frames(5);
    // Exact equality is intended: a stopped body must not move at all, while a moving one covers 5
    // x 0.02 = 0.1 in these frames.
    EXPECT_EQ(s.left->position().x == x, c.stops);
  }
}

TEST(Levels61To78Scripts, Level73PassingContactWinsOnceAndLatchesTheLoss) {
  GameFixture fx;
  Level73Scene s;
  auto& level = Level73(fx, s, true);
  level.LevelAction();
  fx.Seconds(0.5);
  level.LevelActionCollider();
  // The repeated contact falls inside the pose delay, and the level must still end as an ordinary
  // win.
  level.LevelActionCollider();
  EXPECT_TRUE(level.isK);
  EXPECT_FALSE(level.isPlay) << "the win comes with the pose, 0.15 s later";
  fx.Seconds(0.2);
  EXPECT_TRUE(level.isTriggerWin);
  EXPECT_TRUE(level.poseWin->activeSelf());
  // A loss after the win pose; the wait that follows is longer than the 0.15 s delay, so a loss
  // pose would show by then.
  level.LevelActionLose();
  fx.Seconds(0.2);
  EXPECT_FALSE(level.poseLose->activeSelf());
}

TEST(Levels61To78Scripts, Level73LastingWinsUnlessALossCame) {
  // Both runs end at 2.6 s. The checkpoint is missed, so the win of the lasting run comes from
  // surviving and not from a contact. isK is true in both, so it does not tell a win from a loss.
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "lost at 1 s" : "lasting");
    GameFixture fx;
    Level73Scene s;
    auto& level = Level73(fx, s, false);
    level.LevelAction();
    fx.Seconds(1);
    if (lost) level.LevelActionLose();
    fx.Seconds(1.6);
    EXPECT_EQ(level.isTriggerWin, !lost);
    EXPECT_TRUE(level.isK);
  }
}

// --- Level 75: a push for one physics step --------------------------------------------------

TEST(Levels61To78Scripts, Level75ForceActsForOnePhysicsStep) {
  // The test counts single pushes, so each frame must hold exactly one physics step.
  GameFixture fx(engine::Clock::kFixedDeltaTime);
  RigidBody2D* cart = nullptr;
  auto& level = Started<Level_75>(fx, [&](Level_75& l, GameObject& root) {
    cart = fx.DynamicBox("cart", {0, 0}, {1, 2}, "Untagged", &root);  // mass 2
    cart->simulated = false;
    // Without gravity the velocity after the step comes from the force alone.
    cart->gravityScale = 0;
    l.rb = cart;
    l.force = {300, -50};
  });
  fx.Frames(3);
  EXPECT_EQ(cart->velocity(), Vec2(0, 0)) << "out of the simulation until LevelAction";
  level.LevelAction();
  fx.Frame();
  // The 2 is the cart's mass, from its area of 1 x 2. The expected velocity is therefore (150,
  // -25) times the step time.
  const Vec2 kick = Vec2(300, -50) * (engine::Clock::kFixedDeltaTime / 2);
  EXPECT_NEAR(cart->velocity().x, kick.x, 1e-4f) << "force x step time / mass";
  EXPECT_NEAR(cart->velocity().y, kick.y, 1e-4f);
  fx.Frames(5);
  // Had the force stayed on, five more steps would have made this six times as large.
  EXPECT_NEAR(cart->velocity().x, kick.x, 1e-4f) << "no further push";
}

TEST(Levels61To78Scripts, Level75ContactWinsAfterThePoseDelay) {
  GameFixture fx;
  // Started without a setup, so this test assigns no `rb`: the verdict path is checked without a
  // body to push.
  auto& level = Started<Level_75>(fx);
  level.LevelAction();
  fx.Seconds(0.5);
  level.LevelActionCollider();
  EXPECT_FALSE(level.isPlay);
  fx.Seconds(0.2);
  EXPECT_TRUE(level.isTriggerWin);
  EXPECT_TRUE(level.poseWin->activeSelf());
}

// --- Level 77: pushed until a verdict -------------------------------------------------------

TEST(Levels61To78Scripts, Level77PushesReleasedBodiesUntilAVerdictHook) {
  // Either hook must end the push, so the same run is made once with each.
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "loss");
    GameFixture fx(engine::Clock::kFixedDeltaTime);
    RigidBody2D* crate = nullptr;
    auto& level = Started<Level_77>(fx, [&](Level_77& l, GameObject& root) {
      crate = Waiting(fx, root, "crate", {-2, 0});
      // Weightless, so the crate does not fall once it is released and its path along x comes from
      // the push alone.
      crate->gravityScale = 0;
      l.rbs.push_back(crate);
    });
    fx.Frames(3);
    EXPECT_EQ(crate->position().x, -2) << "still until released";
    level.LevelAction();
    EXPECT_EQ(crate->bodyType, BodyType::Dynamic);
    fx.Frames(20);
    // Twenty steps of 0.03 carry it 0.6, from -2 to -1.4.
    EXPECT_NEAR(crate->position().x, -2 + 20 * 0.03f, 1e-3f) << "0.03 per physics step";
    win ? level.LevelActionWin() : level.LevelActionLose();
    EXPECT_FALSE(level.run);
    const float x = crate->position().x;
    fx.Frames(10);
    // Ten more pushes would add 0.3. The crate is dynamic, so this also rules out speed left over
    // from the last push.
    EXPECT_NEAR(crate->position().x, x, 1e-3f) << "the push ends with the verdict hook";
  }
}

}  // namespace levels_61_78_scripts_test
