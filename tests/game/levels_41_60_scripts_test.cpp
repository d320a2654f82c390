// Level scripts 41 to 60 and their components in small scenes: contacts that only animate
// while a time-out decides, contacts that decide after a delay (again on every contact),
// the spawners and their poured copies, the pose latch set at LevelAction, the rising stroke,
// the homing pieces and the caught ball, and the isWin flag of level 60.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/level_trigger.h"
#include "levels/level_43.h"
#include "levels/level_44.h"
#include "levels/level_45.h"
#include "levels/level_47.h"
#include "levels/level_51.h"
#include "levels/level_53.h"
#include "levels/level_54.h"
#include "levels/level_55.h"
#include "levels/level_57.h"
#include "levels/level_59.h"
#include "levels/level_60.h"
#include "levels/lv42_collider.h"
#include "levels/lv51_collider.h"
#include "levels/lv52_collider.h"
#include "levels/lv55_collider.h"
#include "levels/lv57_ball.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hook_probe_level.h"

namespace levels_41_60_scripts_test {

using engine::GameObject;
using testing_support::GameFixture;

/// A level whose start step has run, with its poses and line parent, playing level 2 (so
/// that no tutorial bookkeeping of level 1 is involved).
template <class L>
L& Started(GameFixture& fx, const std::function<void(L&, GameObject&)>& setup = nullptr) {
  // The 2 in the settings is the level number being played; it need not match the class L, so any
  // script can be started this way.
  return StartedLevel<L>(fx, {2, true}, setup);
}

/// The checkpoints of these small scenes: small, at the top right.
constexpr engine::Vec2 kCheckpointAt{2.5f, 3}, kCheckpointSize{0.3f, 0.3f};

/// A character with the level animations, a capsule collider and a disabled circle.
engine::SkeletonAnimation* AddCharacter(GameFixture& fx, GameObject& root) {
  GameObject* o = fx.Object("Character", &root);
  o->tag = "nc";
  auto* skel = o->AddComponent<engine::SkeletonAnimation>();
  skel->animationAsset = "anim/L4_character.anim.json";
  o->AddComponent<engine::CapsuleCollider2D>();
  // Capsule on and circle off is the state before a contact. Level 44's contact swaps the two, and
  // the test below reads both flags.
  o->AddComponent<engine::CircleCollider2D>()->SetEnabled(false);
  // Kinematic keeps gravity from pulling the character out of the scene while the test waits.
  o->AddComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Kinematic;
  return skel;
}

// The two flags of a run: which script is started, and whether a loss gets in before its time-out.
struct AnimateOnlyCase {
  int number;             ///< 44 or 47
  bool lostMeanwhile;     ///< a loss arrives between the contact and the time-out
  const char* animation;  ///< the win animation the contact plays
};

// Counted from LevelAction, the contact comes at 0.3 s, its effects are read at 0.5 s, an optional
// loss follows at once, and the final state is read at 2.7 s. The time-out has to fall between the
// last two readings.
TEST(Levels41To60Scripts, ContactPlaysTheWinAnimationButOnlyTheTimeOutDecides) {
  const AnimateOnlyCase cases[] = {{44, false, "z-44-win"},
                                   {44, true, "z-44-win"},
                                   {47, false, "z-47-win"},
                                   {47, true, "z-47-win"}};
  for (const AnimateOnlyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.number << ", lost " << c.lostMeanwhile);
    GameFixture fx;
    Level* level = nullptr;
    engine::SkeletonAnimation* skel = nullptr;
    GameObject* shownOnWin = nullptr;
    GameObject* hiddenOnContact = nullptr;
    // A generic lambda, because Level_44 and Level_47 both have skel and rig but are handled here
    // as separate types. It also stores the character in the outer skel, which the checks after
    // the contact need.
    auto common = [&](auto& l, GameObject& root) {
      skel = AddCharacter(fx, root);
      l.skel = skel;
      l.rig = fx.DynamicBox("Prop", {0, 2}, {0.5f, 0.5f}, "Untagged", &root);
      // DynamicBox gives a body that would fall from y 2. Kinematic holds it there until something
      // changes the type.
      l.rig->bodyType = engine::BodyType::Kinematic;
    };
    if (c.number == 44) {
      level = &Started<Level_44>(fx, [&](Level_44& l, GameObject& root) {
        common(l, root);
        l.ob = shownOnWin = fx.Object("Crown", &root);
        shownOnWin->SetActive(false);
        l.ob1 = hiddenOnContact = fx.Object("Bubble", &root);
      });
    } else {
      level = &Started<Level_47>(fx, [&](Level_47& l, GameObject& root) {
        common(l, root);
        l.coll = hiddenOnContact = fx.Object("Cage", &root);
      });
    }
    fx.Stroke(*level, {0, -2}, {2, 0.1f});
    // The release comes before the action, as in play. There a second lies between the two; here
    // they follow directly, so the waits below count from LevelAction.
    level->LevelActionUp();
    level->LevelAction();
    fx.Seconds(0.3);
    level->LevelActionCollider();
    fx.Seconds(0.2);
    EXPECT_EQ(skel->CurrentAnimation(), c.animation);
    EXPECT_FALSE(hiddenOnContact->activeSelf());
    EXPECT_TRUE(level->isSoundWin) << "the win clip's latch";
    if (c.number == 44) {
      auto* character = skel->gameObject();
      EXPECT_FALSE(character->GetComponent<engine::CapsuleCollider2D>()->enabled());
      EXPECT_TRUE(character->GetComponent<engine::CircleCollider2D>()->enabled());
    }
    // The animation, the swapped colliders and the sound latch are already in place here, so an
    // undecided level shows that the contact has effects but gives no verdict.
    EXPECT_FALSE(level->isPlay) << "the contact decides nothing";
    EXPECT_EQ(fx.LogCount("CheckWin"), 0);
    // Arrives about 0.2 s after the contact, before the time-out, which must then leave the loss
    // standing.
    if (c.lostMeanwhile) level->LevelActionLose();
    fx.Seconds(2.2);
    // Level 44 reaches its win without setting isTriggerWin; only level 47 sets it. So {44, false}
    // expects false here and is recognised by the crown below, while {47, false} expects true.
    EXPECT_EQ(level->isTriggerWin, !c.lostMeanwhile && c.number == 47);
    EXPECT_TRUE(level->isCheckLoseWin) << "the time-out or the loss ends the level";
    if (c.number == 44) {
      EXPECT_EQ(shownOnWin->activeSelf(), !c.lostMeanwhile);
    }
    // Only a loss may show this pose. In the runs without one it also proves that the time-out did
    // not end the level as lost.
    EXPECT_EQ(level->poseLose->activeSelf(), c.lostMeanwhile);
  }
}

// A row gives the delay for one outcome of one level, since a script may wait longer before a loss
// than before a win.
struct DecidingContactCase {
  int number;      ///< 53 or 54
  bool passed;     ///< the checkpoint was passed before the contact
  double outcome;  ///< seconds from the contact to the verdict
};

// The verdict depends on the checkpoint and comes a fixed time after the contact. Each row looks
// just before and just after that moment, and the lost run of level 53 then makes a second
// contact.
TEST(Levels41To60Scripts, ContactDecidesAfterItsDelayAndEveryContactSchedulesAgain) {
  // Only the loss of level 54 takes 0.35 s; the other three outcomes come after 0.15 s.
  const DecidingContactCase cases[] = {
      {53, true, 0.15}, {53, false, 0.15}, {54, true, 0.15}, {54, false, 0.35}};
  for (const DecidingContactCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.number << ", passed " << c.passed);
    GameFixture fx;
    Level* level = nullptr;
    LevelTrigger* checkpoint = nullptr;
    GameObject* marker = nullptr;
    engine::RigidBody2D* prop1 = nullptr;
    if (c.number == 53) {
      level = &Started<Level_53>(fx, [&](Level_53& l, GameObject& root) {
        checkpoint = AddCheckpoint(fx, l, root, c.passed, kCheckpointAt, kCheckpointSize);
        prop1 = fx.DynamicBox("Prop1", {1.5f, 1}, {0.4f, 0.4f}, "Untagged", &root);
        // Holds the second prop where it was put, so that gravity does not carry it off before the
        // marker is compared with it.
        prop1->bodyType = engine::BodyType::Kinematic;
        l.rig1 = prop1;
        // The field takes a transform, while the test keeps the object in marker to read its
        // position later.
        l.ob = (marker = fx.Object("Marker", &root))->transform();
      });
    } else {
      level = &Started<Level_54>(fx, [&](Level_54& l, GameObject& root) {
        checkpoint = AddCheckpoint(fx, l, root, c.passed, kCheckpointAt, kCheckpointSize);
        l.rig = fx.DynamicBox("Prop", {1.5f, 1}, {0.4f, 0.4f}, "Untagged", &root);
        l.ob = fx.Object("Rope", &root);
        l.ob1 = fx.Object("Hook", &root);
      });
    }
    fx.Stroke(*level, {0, -3}, {2, 0.1f});
    level->LevelAction();
    fx.Seconds(0.05);
    level->LevelActionCollider();
    // Brackets the verdict. For a delay of 0.15 s the level is read 0.10 s and 0.17 s after the
    // contact; for 0.35 s, at 0.30 s and 0.37 s. A change of delay larger than that gap fails one
    // of the two checks.
    fx.Seconds(c.outcome - 0.05);
    EXPECT_FALSE(level->isPlay) << "not before its delay";
    fx.Seconds(0.07);
    EXPECT_TRUE(level->isPlay);
    EXPECT_EQ(level->isTriggerWin, c.passed);
    EXPECT_EQ(level->isTriggerLose, !c.passed);
    // The pose follows the verdict with a lag of its own, so it gets another 0.1 s before it is
    // read.
    fx.Seconds(0.1);
    EXPECT_EQ(level->poseWin->activeSelf(), c.passed);
    EXPECT_EQ(level->poseLose->activeSelf(), !c.passed);
    if (c.number == 53 && !c.passed) {
      // A later contact with the checkpoint passed schedules a win again: the base ignores
      // it, the override still puts the marker on the second prop.
      prop1->SetBodyType(engine::BodyType::Kinematic);
      // The prop moves away from its old place at (1.5, 1). The marker can match it afterwards
      // only if the second contact placed it anew. Being kinematic, the prop stays at the new spot
      // during the wait.
      prop1->transform()->SetPosition({1, -1, 0});
      // Sets the flag by hand instead of drawing through the checkpoint, so nothing but the
      // outcome of the next contact changes.
      checkpoint->pass = true;
      level->LevelActionCollider();
      // Twice the 0.15 s delay, so the second scheduled win has surely run when the checks show
      // that it changed neither the verdict nor the pose.
      fx.Seconds(0.3);
      EXPECT_FALSE(level->isTriggerWin);
      EXPECT_EQ(marker->transform()->position(), prop1->transform()->position());
      EXPECT_TRUE(level->poseLose->activeSelf()) << "the first pose stays";
    }
  }
}

// No stroke and no LevelAction here: the start step alone has to set the spawner going, and a
// verdict alone has to stop it.
TEST(Levels41To60Scripts, Level55PoursFromCreationUntilTheLevelIsDecided) {
  GameFixture fx;
  GameObject* spout = nullptr;
  auto& level = Started<Level_55>(fx, [&](Level_55& l, GameObject& root) {
    GameObject* drop = fx.Object("Drop", &root);
    drop->AddComponent<engine::CircleCollider2D>()->radius = 0.05f;
    drop->AddComponent<engine::RigidBody2D>();
    drop->AddComponent<Lv55Collider>();
    // The template itself must not fall or collide. Its copies begin hidden as well, so the script
    // has to show them, which is checked on the first copy.
    drop->SetActive(false);
    l.ob = drop;
    l.parent = spout = fx.Object("Spout", &root);
    spout->transform()->SetPosition({-1, 3, 0});
  });
  fx.Frames(59);
  // Copies go under the parent that also holds the drawn strokes. Nothing is drawn in this test,
  // so the child count is the number of copies.
  engine::Transform* strokes = level.lineParent.Get();
  // At one copy every second frame, 59 frames hold 29 or 30, depending on which frame pours first.
  // The exact count therefore also pins when the pouring begins.
  EXPECT_EQ(strokes->childCount(), 30) << "one copy every second frame at 60 fps, no drawing";
  GameObject* first = strokes->GetChild(0)->gameObject();
  EXPECT_TRUE(first->activeSelf()) << "the copy of the hidden template is shown";
  EXPECT_LT(first->transform()->position().y, 3) << "and falls";
  // Child 29 is the last of the 30 and so the newest. It has barely fallen, and its x of -1 shows
  // that copies start at the spout and not where the template lies.
  EXPECT_EQ(strokes->GetChild(29)->position().x, -1);
  level.LevelActionLose();
  // Ten more frames would add five copies if the spawner were still running.
  fx.Frames(10);
  EXPECT_EQ(strokes->childCount(), 30) << "a decided level pours no more";
}

TEST(Levels41To60Scripts, Level59PoursFromJustAfterLevelActionAndOnlyThenSwapsTheWater) {
  GameFixture fx;
  GameObject *stream = nullptr, *still = nullptr;
  auto& level = Started<Level_59>(fx, [&](Level_59& l, GameObject& root) {
    GameObject* drop = fx.Object("Drop", &root);
    drop->AddComponent<engine::CircleCollider2D>()->radius = 0.05f;
    drop->AddComponent<engine::RigidBody2D>();
    drop->SetActive(false);
    l.ob = drop;
    l.parent = fx.Object("Tap", &root);
    l.ob1 = stream = fx.Object("Stream", &root);
    stream->SetActive(false);
    l.water = still = fx.Object("Still", &root);
  });
  // A full second without drawing. Level 55 would have poured about 30 copies in that time, and
  // this script must pour none.
  fx.Seconds(1);
  EXPECT_EQ(level.lineParent->childCount(), 0) << "nothing before the drawing";
  fx.Stroke(level, {0, -3}, {2, 0.1f});
  level.LevelAction();
  // Pouring has to begin between 0.28 s and 0.38 s after LevelAction: the first check comes before
  // it and the next ones after it.
  fx.Seconds(0.28);
  // The stroke lies under the same parent as the copies, so 1 is the empty count here, and only
  // more than 1 means water.
  EXPECT_EQ(level.lineParent->childCount(), 1) << "only the stroke";
  fx.Seconds(0.1);
  EXPECT_TRUE(stream->activeSelf());
  EXPECT_FALSE(still->activeSelf());
  EXPECT_GT(level.lineParent->childCount(), 1);
}

// Both runs win and both call LevelAction; only the order differs. That leaves the order as the
// sole reason why the pose shows in one run and not in the other.
TEST(Levels41To60Scripts, Level59ShowsItsOwnPoseOnlyForAVerdictBeforeLevelAction) {
  for (bool beforeAction : {true, false}) {
    SCOPED_TRACE(beforeAction ? "verdict before LevelAction" : "verdict after LevelAction");
    GameFixture fx;
    auto& level = Started<Level_59>(fx);
    if (beforeAction) {
      // A trigger during the second between release and LevelAction.
      level.LevelActionWin();
      fx.Seconds(0.2);
    }
    level.LevelAction();
    if (!beforeAction) level.LevelActionWin();
    fx.Seconds(0.3);
    EXPECT_EQ(level.poseWin->activeSelf(), beforeAction)
        << "a later verdict's pose is left to the game controller";
  }
}

// The copies are dropped by hand into a level other than Level_55, which tests the component apart
// from the spawner. What it needs from the level is the verdict flag.
TEST(Levels41To60Scripts, Lv55CopyVanishesOnAnObstacleAndStopsOnceDecided) {
  GameFixture fx;
  auto& level = Started<HookProbeLevel>(fx);
  auto drop = [&](const char* name, engine::Vec2 at) {
    GameObject* o = fx.Object(name);
    o->transform()->SetPosition({at, 0});
    o->AddComponent<engine::CircleCollider2D>()->radius = 0.1f;
    o->AddComponent<engine::RigidBody2D>();
    o->AddComponent<Lv55Collider>();
    // A handle and not a raw pointer, because one of the copies is destroyed during the test. The
    // handle then tests false, while a raw pointer would dangle.
    return engine::Handle<GameObject>(o);
  };
  // The two boxes differ in their place and in the tag "ob". The tag is what makes a copy vanish;
  // the untagged box merely holds it.
  fx.StaticBox("Drain", {-1, 0}, {1, 0.2f}, false)->tag = "ob";
  fx.StaticBox("Ground", {1, 0}, {1, 0.2f}, false);
  auto intoDrain = drop("IntoDrain", {-1, 0.5f});
  auto onGround = drop("OnGround", {1, 0.5f});
  // The centre drops from 0.5 to 0.2, which is half the box height plus the radius. Free fall over
  // 0.3 units takes about 0.25 s, so one second leaves ample time to land.
  fx.Seconds(1);
  EXPECT_FALSE(intoDrain);
  ASSERT_TRUE(onGround);
  auto* rb = onGround->GetComponent<engine::RigidBody2D>();
  EXPECT_FALSE(rb->freezePositionX);
  // Stands for a verdict. The copy has to notice the flag by itself within two frames, since no
  // hook is called here.
  level.isPlay = true;
  fx.Frames(2);
  EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && rb->freezeRotation);
}

// LevelAction is never called: the release alone sends the stroke up and lets the prop go.
TEST(Levels41To60Scripts, Level45StrokeRisesAtHalfGravityAndThePropDrops) {
  GameFixture fx;
  engine::RigidBody2D* prop = nullptr;
  auto& level = Started<Level_45>(fx, [&](Level_45& l, GameObject& root) {
    prop = fx.DynamicBox("Balloon", {2, 0}, {0.4f, 0.4f}, "Untagged", &root);
    prop->bodyType = engine::BodyType::Kinematic;
    l.rig = prop;
    l.ob = fx.Object("String", &root);
  });
  engine::RigidBody2D* stroke = fx.Stroke(level, {0, 0}, {2, 0.1f});
  level.LevelActionUp();
  // The prop was made kinematic in the setup, so the change to Dynamic can only come from
  // LevelActionUp.
  EXPECT_EQ(prop->bodyType, engine::BodyType::Dynamic);
  fx.Seconds(1);
  // Under gravity 9.81 at half strength upwards: about 0.5 * 4.9 * 1^2 = 2.45 units.
  EXPECT_NEAR(stroke->position().y, 2.45f, 0.2f);
  // Under full gravity the prop falls about 4.9 units in one second. The bound of -4 leaves room
  // for the step error, yet a fall at half strength, about 2.45 units, would fail it.
  EXPECT_LT(prop->position().y, -4);
}

/// A homing piece in a level with a run flag, and a dynamic "box" bar in its way.
struct HomingCase {
  // Appears in the trace of a failure, since one loop runs the three components.
  const char* name;
  /// Builds the level, the piece (on `piece`, with Pos set to `target`) and returns the level.
  std::function<Level&(GameFixture&, GameObject*& piece, GameObject* target)> build;
  bool becomesTrigger;  ///< Lv42/51Collider let the stroke through, Lv57Ball falls
};

// Sets up a level of type L with one piece of type C. The level field has a different name in each
// component (lv42, lv51, lv57), so the caller passes it as a pointer to member.
template <class L, class C>
Level& BuildHoming(GameFixture& fx, GameObject*& piece, GameObject* target,
                   engine::Handle<L> C::*levelField) {
  L& level = Started<L>(fx, [&](L& l, GameObject& root) {
    piece = fx.Object("Piece", &root);
    // The depth of 0.5 is on purpose: the target lies at 0, so the flight has to bring z to 0 as
    // well, which the test checks.
    piece->transform()->SetPosition({-2, 0, 0.5f});
    piece->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
    // Kinematic, so the piece moves only through its script until it is caught. For the ball, the
    // change to Dynamic is then the visible sign of the catch.
    piece->AddComponent<engine::RigidBody2D>()->bodyType = engine::BodyType::Kinematic;
    piece->AddComponent<engine::SpriteRenderer>();
    C* c = piece->AddComponent<C>();
    c->*levelField = &l;
    c->Pos = target->transform();
    // A child of the piece, because the test looks it up again by name from there.
    c->flash = fx.Object("Flash", piece)->transform();
    c->speed = 1;  // replaced by 4 on creation
  });
  return level;
}

// The way from x -2 to x 2 takes 60 frames at 4 units per second. The bar at 0 is touched when the
// centre is at about -0.25 (half the bar plus the radius), some 26 frames into the flight, so the
// first reading after 15 frames comes before the contact.
TEST(Levels41To60Scripts, HomingPieceFliesAtFourUnitsPerSecondAndIsCaughtByTheStroke) {
  const HomingCase cases[] = {
      {"Lv42Collider",
       [](GameFixture& fx, GameObject*& piece, GameObject* target) -> Level& {
         return BuildHoming<Level_42, Lv42Collider>(fx, piece, target, &Lv42Collider::lv42);
       },
       true},
      {"Lv51Collider",
       [](GameFixture& fx, GameObject*& piece, GameObject* target) -> Level& {
         return BuildHoming<Level_51, Lv51Collider>(fx, piece, target, &Lv51Collider::lv51);
       },
       true},
      {"Lv57Ball",
       [](GameFixture& fx, GameObject*& piece, GameObject* target) -> Level& {
         return BuildHoming<Level_57, Lv57Ball>(fx, piece, target, &Lv57Ball::lv57);
       },
       false},
  };
  for (const HomingCase& c : cases) {
    // The same flight with and without a passed checkpoint. The bar stands in the way both times,
    // and only the checkpoint decides whether it stops the piece.
    for (bool passed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << ", passed " << passed);
      GameFixture fx;
      GameObject* target = fx.Object("Target");
      target->transform()->SetPosition({2, 0, 0});
      GameObject* piece = nullptr;
      Level& level = c.build(fx, piece, target);
      AddCheckpoint(fx, level, *level.gameObject(), passed, kCheckpointAt, kCheckpointSize);
      // The piece must hold still until LevelAction sets the run flag. At its speed, ten frames of
      // early flight would move it by about 0.67 units.
      fx.Frames(10);
      EXPECT_EQ(piece->transform()->position().x, -2) << "still before the run";
      auto* bar = fx.DynamicBox("Stroke", {0, 0}, {0.1f, 2}, "box");
      bar->gravityScale = 0;
      // With gravity off and its axes locked, the bar stays at x 0 although it is a dynamic body,
      // so the piece cannot push it out of the way.
      bar->SetConstraints(true, true, true);
      level.LevelAction();
      fx.Frames(15);
      // 15 frames are a quarter of a second, so the piece is at -2 + 1 = -1. With the speed of 1
      // from the setup it would be at -1.75.
      EXPECT_NEAR(piece->transform()->position().x, -2 + 4.f * 15 / 60, 1e-3);
      EXPECT_EQ(piece->transform()->position().z, 0);
      // Brings the flight to 60 frames, just enough for the whole way if nothing stops the piece.
      fx.Frames(45);
      auto* circle = piece->GetComponent<engine::CircleCollider2D>();
      auto* rb = piece->GetComponent<engine::RigidBody2D>();
      if (!passed) {
        // Exact equality holds only if the last step ends on the target. A piece that added a
        // fixed step per frame could run past it or stop short by a rounding error.
        EXPECT_EQ(piece->transform()->position().x, 2) << "reaches its target and stays";
        EXPECT_FALSE(circle->isTrigger);
        continue;
      }
      EXPECT_LT(piece->transform()->position().x, 0) << "stopped by the stroke";
      EXPECT_FALSE(piece->transform()->Find("Flash")->gameObject()->activeSelf());
      EXPECT_EQ(circle->isTrigger, c.becomesTrigger);
      // A caught ball turns Dynamic and falls, whereas the other two keep their body type and
      // change the collider instead.
      EXPECT_EQ(rb->bodyType,
                c.becomesTrigger ? engine::BodyType::Kinematic : engine::BodyType::Dynamic);
    }
  }
}

// The ball drops from y 1 onto a bar. LevelAction is not called, so the component has to decide at
// the moment of contact, from the checkpoint alone.
TEST(Levels41To60Scripts, Lv52EarlyContactLetsTheBodyFallThroughForGood) {
  for (bool passed : {false, true}) {
    SCOPED_TRACE(passed ? "checkpoint passed" : "checkpoint not passed");
    GameFixture fx;
    engine::Sprite caught("art/tick.svg");
    GameObject* ball = nullptr;
    auto& level = Started<HookProbeLevel>(fx, [&](HookProbeLevel& l, GameObject& root) {
      AddCheckpoint(fx, l, root, passed, kCheckpointAt, kCheckpointSize);
      ball = fx.Object("Ball", &root);
      ball->transform()->SetPosition({0, 1, 0});
      ball->AddComponent<engine::CircleCollider2D>()->radius = 0.2f;
      ball->AddComponent<engine::RigidBody2D>();
      ball->AddComponent<engine::SpriteRenderer>();
      auto* c = ball->AddComponent<Lv52Collider>();
      c->flash = fx.Object("Flash", ball)->transform();
      c->sp = caught;
    });
    (void)level;
    auto* shelf = fx.DynamicBox("Stroke", {0, 0}, {2, 0.1f}, "box");
    // Locks the bar in place, so the ball either rests on it or goes through it, and cannot carry
    // it down.
    shelf->SetConstraints(true, true, true);
    fx.Seconds(1);
    auto* rb = ball->GetComponent<engine::RigidBody2D>();
    if (passed) {
      // The ball rests at half the bar's thickness plus its radius, 0.05 + 0.2 = 0.25. The frozen
      // axes show that it was caught and is not merely lying there.
      EXPECT_NEAR(rb->position().y, 0.25f, 0.05f) << "caught on the stroke";
      EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && rb->freezeRotation);
      EXPECT_EQ(ball->GetComponent<engine::SpriteRenderer>()->sprite.path, "art/tick.svg");
    } else {
      // An unhindered fall from y 1 takes the ball to about -3.9 in one second, so -1 is well
      // below the bar and still leaves a margin.
      EXPECT_LT(rb->position().y, -1) << "through the stroke";
      // The collider is still a trigger long after the ball has left the bar, so the first contact
      // settles the matter for good.
      EXPECT_TRUE(ball->GetComponent<engine::CircleCollider2D>()->isTrigger);
    }
  }
}

TEST(Levels41To60Scripts, Level43PropsTurnUntilACaughtContactAndTheTimeOutWinsWithoutAPose) {
  GameFixture fx;
  auto& level = Started<Level_43>(fx, [&](Level_43& l, GameObject& root) {
    l.obj = fx.Object("GearL", &root)->transform();
    l.obj1 = fx.Object("GearR", &root)->transform();
  });
  fx.Stroke(level, {0, -3}, {2, 0.1f});
  level.LevelAction();
  // Gives the script time to begin turning after LevelAction. The 25 steps counted next then lie
  // within the turning.
  fx.Seconds(0.4);
  fx.Frames(30);  // 25 physics steps of 0.02 s
  float left = level.obj->localRotation(), right = level.obj1->localRotation();
  // 25 steps at one degree make at least 25 degrees, so the bound of 20 leaves a few steps of
  // slack.
  EXPECT_GT(left, 20);
  EXPECT_FLOAT_EQ(right, -left) << "one degree per physics step each way";
  // No checkpoint was added to this level, and the contact counts as caught: the props must stop.
  level.LevelActionCollider();
  fx.Frames(10);
  // Ten frames hold about eight physics steps, so props that went on turning would be some eight
  // degrees further.
  EXPECT_EQ(level.obj->localRotation(), left);
  fx.Seconds(0.6);
  EXPECT_TRUE(level.poseWin->activeSelf()) << "the contact's pose";
  // About 3.3 s after LevelAction in total. The win flag is read only now because the contact gave
  // a pose, while the verdict is left to the time-out.
  fx.Seconds(1.6);
  EXPECT_TRUE(level.isTriggerWin) << "the time-out decides";
}

// The four rows tell isWin and isTriggerWin apart. A passed contact sets isWin at once, a time-out
// sets it later, and a loss that came first keeps both flags unset, even if a contact follows.
TEST(Levels41To60Scripts, Level60SetsIsWinThroughTheTimeOutOrACaughtContact) {
  struct Case {
    const char* name;
    bool passed, contact, lostFirst;
    bool isWin;
  } cases[] = {{"time-out", false, false, false, true},
               {"contact, checkpoint passed", true, true, false, true},
               {"contact, checkpoint missed", false, true, true, false},
               {"lost before the time-out", false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture fx;
    auto& level = Started<Level_60>(fx, [&](Level_60& l, GameObject& root) {
      AddCheckpoint(fx, l, root, c.passed, kCheckpointAt, kCheckpointSize);
      l.obj = fx.Object("Cart", &root)->transform();
    });
    fx.Stroke(level, {0, -3}, {2, 0.1f});
    level.LevelAction();
    // The cart must still stand 0.3 s after LevelAction and be moving by 0.9 s, so its start lies
    // between these two readings.
    fx.Seconds(0.3);
    EXPECT_EQ(level.obj->position().x, 0);
    fx.Seconds(0.6);
    float x = level.obj->position().x;
    EXPECT_GT(x, 0);
    fx.Frames(3);  // 0.05 s: two or three physics steps of 0.04 each
    float step = level.obj->position().x - x;
    // Three frames cover 2.5 physics steps of 0.02 s, so either two or three of them fall inside:
    // 2 * 0.04 = 0.08 or 3 * 0.04 = 0.12. Other values mean a different speed.
    EXPECT_TRUE(std::abs(step - 0.08f) < 1e-4 || std::abs(step - 0.12f) < 1e-4) << step;
    // The loss is sent before the contact, so the row with both checks that a contact on an
    // already lost level does not set isWin.
    if (c.lostFirst) level.LevelActionLose();
    if (c.contact) level.LevelActionCollider();
    if (c.contact && c.passed) {
      EXPECT_TRUE(level.isWin);
      // Read afresh, because the cart moved on during the three frames above. Five frames of
      // further movement would add about 0.16 units.
      x = level.obj->position().x;
      fx.Frames(5);
      EXPECT_EQ(level.obj->position().x, x) << "the caught cart stops";
    }
    // Reaches about 2.2 s after LevelAction, by when the time-out has to have run in the rows that
    // depend on it.
    fx.Seconds(1.2);
    EXPECT_EQ(level.isWin, c.isWin);
    EXPECT_EQ(level.isTriggerWin, !c.lostFirst);
  }
}

}  // namespace levels_41_60_scripts_test

namespace levels_41_60_scripts_test {

// Scene files name classes and fields as text, so a renamed or unregistered one still compiles and
// shows up only when a scene is loaded. This test looks the names up in the registry without
// loading a scene.
TEST(Levels41To60Scripts, EveryScriptAndComponentTakesTheFieldsItsScenesSet) {
  struct Entry {
    const char* name;
    std::vector<std::string> fields;  ///< own or inherited
  };
  const Entry entries[] = {
      {"Level_41", {"rig", "skel", "ob"}},
      {"Level_42", {"isRun", "ob", "ob1"}},
      {"Level_43", {"obj", "obj1", "isRun", "isK"}},
      {"Level_44", {"rig", "skel", "ob", "ob1"}},
      {"Level_45", {"rig", "ob"}},
      {"Level_46", {"rig", "ob", "flash"}},
      {"Level_47", {"rig", "skel", "coll"}},
      {"Level_48", {"rig", "isRun"}},
      {"Level_49", {"rig", "isRun"}},
      {"Level_50", {"rig", "isRun"}},
      {"Level_51", {"isRun", "ob", "ob1"}},
      {"Level_52", {"rig", "ob"}},
      {"Level_53", {"rig", "rig1", "ob", "isRun"}},
      {"Level_54", {"rig", "ob", "ob1"}},
      {"Level_55", {"ob", "parent", "t", "isRun"}},
      {"Level_56", {"rig", "isRun"}},
      {"Level_57", {"isRun", "rig", "flash"}},
      {"Level_58", {"isRun"}},
      {"Level_59", {"ob", "parent", "t", "ob1", "water", "isK", "isRun"}},
      {"Level_60", {"obj", "isRun"}},
  };
  const engine::ComponentType& level = Level::StaticType();
  for (const Entry& e : entries) {
    // The lookup goes by name, so scripts whose headers are not included here, such as Level_46,
    // are covered as well. They only have to be registered in the program.
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find(e.name);
    ASSERT_NE(type, nullptr) << e.name;
    // A class can be registered without deriving from Level, and it would then not serve as the
    // root script of a level scene.
    EXPECT_TRUE(type->IsA(level)) << e.name;
    // EXPECT and not ASSERT, so one run lists the missing fields together. A missing type ends the
    // test instead, since there is nothing to ask for fields.
    for (auto& f : e.fields) EXPECT_NE(type->FindField(f), nullptr) << e.name << "." << f;
  }
  // Uses the same Entry but has a loop of its own, because these are parts of a scene and not
  // levels, so the check against Level does not apply.
  const Entry components[] = {
      {"Lv42Collider", {"lv42", "Pos", "flash", "speed", "sp"}},
      {"Lv51Collider", {"lv51", "Pos", "flash", "speed", "sp"}},
      {"Lv52Collider", {"flash", "sp"}},
      {"Lv55Collider", {"rig"}},
      {"Lv57Ball", {"lv57", "Pos", "flash", "speed"}},
  };
  for (const Entry& e : components) {
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find(e.name);
    ASSERT_NE(type, nullptr) << e.name;
    for (auto& f : e.fields) EXPECT_NE(type->FindField(f), nullptr) << e.name << "." << f;
  }
}

}  // namespace levels_41_60_scripts_test
