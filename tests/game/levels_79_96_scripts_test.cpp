// Level scripts and level components of levels 79 to 96 in small scenes: the still strokes'
// own verdict, the time-outs that need a trigger win, what a win hides and a loss holds, the
// catcher that lifts a matching body, and the switch that moves its objects once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger_lose.h"
#include "level_blocks/level_trigger_win.h"
#include "levels/level86_collider.h"
#include "levels/level86_move_obj.h"
#include "levels/level_100.h"
#include "levels/level_79.h"
#include "levels/level_80.h"
#include "levels/level_83.h"
#include "levels/level_89.h"
#include "levels/level_92.h"
#include "levels/switch_level93.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hook_probe_level.h"

namespace levels_79_96_scripts_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;

/// A started level (not level 1) with poses and a line parent.
template <class L>
L& Started(GameFixture& fx, const std::function<void(L&, GameObject&)>& setup = nullptr) {
  // The setup function receives the level and its root object, so a test can add bodies and fill
  // references as part of building the level; nullptr leaves it bare. Callers must name L
  // explicitly, because it cannot be deduced from a lambda passed as std::function.
  return StartedLevel<L>(fx, {80, true}, setup);
}

// Looks the classes up by their text names and compares the fields they declare themselves, in
// order. Adding, renaming, removing or reordering a registered field of one of these classes
// therefore needs the same change in the table.
TEST(Levels79To96Scripts, EveryClassIsRegisteredWithTheFieldsScenesUse) {
  struct Entry {
    const char* name;
    std::vector<std::string> fields;
    bool isLevel;
  };
  const Entry entries[] = {
      {"Level_79", {"isRun"}, true},
      {"Level_80", {"isRun", "offWins"}, true},
      {"Level_83", {"isRun", "rbs", "offWins", "rbLoses"}, true},
      {"Level_89", {"isRun", "rbTrolley", "trolleyTargetPos", "offLoses"}, true},
      {"Level_92",
       {"isRun", "lvMe", "rb", "targetPos", "speed", "offWin", "offLose", "showLose"},
       true},
      {"Level_100", {"isRun"}, true},
      {"Level86MoveObj", {"rb", "left", "right", "direction"}, false},
      {"Level86Collider", {"collisionTag", "target"}, false},
      {"Switch_Level93", {"sr", "disableSprite", "collisionTag", "moveObjs", "isCollision"}, false},
  };
  for (const Entry& e : entries) {
    // The lookup can return null for an unregistered name, so the assertion has to be fatal before
    // the type is used.
    const engine::ComponentType* type = engine::TypeRegistry::Get().Find(e.name);
    ASSERT_NE(type, nullptr) << e.name;
    EXPECT_EQ(type->IsA(Level::StaticType()), e.isLevel) << e.name;
    // Only a class's own fields are gathered, not those inherited from Level. That is why Level_79
    // and Level_100 list nothing but isRun.
    std::vector<std::string> own;
    for (auto& f : type->ownFields) own.push_back(f.name);
    EXPECT_EQ(own, e.fields) << e.name;
  }
}

// --- Still strokes -----------------------------------------------------------------------

struct StillCase {
  // Whether the checkpoint added to the level already counts as passed when the stroke is judged.
  bool passed;
  float dist;
  bool wins;
};

// The three rows show that a win needs both conditions. A passed checkpoint with length 10 wins,
// the same length without the checkpoint loses, and a passed checkpoint with length 25.5 loses as
// too long. The exact limit is not pinned down here, only that it lies between the two lengths.
template <class L>
void ExpectStillStrokeJudgedByTriggersAndLength() {
  for (StillCase c :
       {StillCase{true, 10, true}, StillCase{false, 10, false}, StillCase{true, 25.5f, false}}) {
    SCOPED_TRACE(testing::Message() << "passed " << c.passed << " dist " << c.dist);
    // Each row gets a fresh fixture, because a verdict stays set on its level and would leak into
    // the next row.
    GameFixture fx;
    auto& level = Started<L>(fx, [&](L& l, GameObject& root) {
      AddCheckpoint(fx, l, root, c.passed, {3, 3});
    });
    engine::RigidBody2D* stroke = fx.Stroke(level, {0, 2}, {2, 0.1f});
    // The length is set by hand before LevelAction, so the verdict depends on this number and not
    // on the size of the stroke body made above.
    level.dist = c.dist;
    level.LevelAction();
    EXPECT_EQ(fx.LogCount("Action"), 1);
    EXPECT_EQ(stroke->gameObject()->tag, "box");
    fx.Seconds(0.2);
    // The height is sampled 0.2 s after the release and compared exactly at 1.2 s. A stroke still
    // in the simulation would have fallen in between.
    float y = stroke->position().y;
    fx.Seconds(0.7);
    EXPECT_FALSE(level.isPlay) << "the verdict comes 1 s after LevelAction";
    // This brings the time from 0.9 s to 1.2 s after LevelAction, so the two looks at the level
    // lie on either side of the 1 s verdict.
    fx.Seconds(0.3);
    EXPECT_EQ(stroke->position().y, y) << "out of the simulation the stroke stays put";
    EXPECT_EQ(level.isTriggerWin, c.wins);
    EXPECT_EQ(level.isTriggerLose, !c.wins);
    EXPECT_EQ(level.poseWin->activeSelf(), c.wins);
    EXPECT_EQ(level.poseLose->activeSelf(), !c.wins);
  }
}

TEST(Levels79To96Scripts, Level79JudgesTheStillStrokeItself) {
  ExpectStillStrokeJudgedByTriggersAndLength<Level_79>();
}

TEST(Levels79To96Scripts, Level100JudgesTheStillStrokeItself) {
  ExpectStillStrokeJudgedByTriggersAndLength<Level_100>();
}

// --- Time-outs that need a trigger win ---------------------------------------------------

TEST(Levels79To96Scripts, Level80LosesWithoutATriggerWinAndHidesItsObjectsOnceOnAWin) {
  {
    GameFixture fx;
    auto& level = Started<Level_80>(fx);
    fx.Stroke(level, {0, 2}, {2, 0.1f});
    level.LevelAction();
    // Looks at 2.4 s and again at 2.7 s, which brackets the 2.5 s time-out. Changing the time-out
    // in the script means moving both waits.
    fx.Seconds(2.4);
    EXPECT_FALSE(level.isPlay);
    fx.Seconds(0.3);
    EXPECT_TRUE(level.isTriggerLose) << "no trigger win by 2.5 s";
    EXPECT_TRUE(level.poseLose->activeSelf());
  }
  {
    GameFixture fx;
    GameObject* door = nullptr;
    auto& level = Started<Level_80>(fx, [&](Level_80& l, GameObject& root) {
      door = fx.Object("Door", &root);
      l.offWins.push_back(door);
    });
    fx.Stroke(level, {0, 2}, {2, 0.1f});
    level.LevelAction();
    fx.Seconds(1);
    level.LevelActionWin();
    // The second call comes before any frame has run, so a repeated win within one frame has to be
    // harmless as well.
    level.LevelActionWin();
    fx.Seconds(0.2);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_TRUE(level.poseWin->activeSelf());
    // The door is switched on again by hand so that the next call has something to hide. If it
    // stayed hidden, a missing latch could not be noticed.
    door->SetActive(true);
    level.LevelActionWin();
    // By now 3.2 s have passed since LevelAction, well beyond the 2.5 s time-out, so the missing
    // loss shows that the time-out respected the earlier win.
    fx.Seconds(2);
    EXPECT_TRUE(door->activeSelf()) << "the latch lets only the first win hide";
    EXPECT_FALSE(level.isTriggerLose) << "the time-out sees the win";
  }
}

TEST(Levels79To96Scripts, Level83ReleasesItsBodiesAndHoldsTheLosersOnALoss) {
  GameFixture fx;
  engine::RigidBody2D* ball = nullptr;
  engine::RigidBody2D* crate = nullptr;
  GameObject* gate = nullptr;
  auto& level = Started<Level_83>(fx, [&](Level_83& l, GameObject& root) {
    ball = fx.DynamicBox("Ball", {-1, 2}, {0.4f, 0.4f}, "nc", &root);
    // The helper makes a Dynamic body, so it is set to Kinematic first. Otherwise the check after
    // LevelAction would pass even if the script released nothing.
    ball->SetBodyType(engine::BodyType::Kinematic);
    crate = fx.DynamicBox("Crate", {1, 2}, {0.4f, 0.4f}, "Untagged", &root);
    gate = fx.Object("Gate", &root);
    // One body or object goes into each list, so their roles can be told apart: rbs is released by
    // LevelAction, rbLoses is held on a loss, and offWins must be left alone by a loss.
    l.rbs = {ball};
    l.rbLoses = {crate};
    l.offWins = {gate};
  });
  fx.Stroke(level, {0, 4}, {2, 0.1f});
  level.LevelAction();
  // Checked before any frame runs, so the release has to happen inside LevelAction itself and not
  // in a later update.
  EXPECT_EQ(ball->bodyType, engine::BodyType::Dynamic);
  fx.Seconds(2.9);
  EXPECT_FALSE(level.isPlay) << "3 s to a trigger win";
  // The crate is still Dynamic at 2.9 s and Kinematic at 3.2 s, which ties the change to the loss
  // at 3 s and not to the release of the stroke.
  EXPECT_EQ(crate->bodyType, engine::BodyType::Dynamic);
  fx.Seconds(0.3);
  EXPECT_TRUE(level.isTriggerLose);
  EXPECT_EQ(crate->bodyType, engine::BodyType::Kinematic);
  EXPECT_TRUE(gate->activeSelf()) << "a loss hides nothing";
  EXPECT_TRUE(level.poseLose->activeSelf());
}

// --- Level 86's catcher --------------------------------------------------------------------

TEST(Levels79To96Scripts, Level86ColliderPutsAMatchingBodyAtItsXAndTheTargetsHeight) {
  struct Case {
    const char* tag;
    bool trigger;
    bool caught;
  };
  // The rows cover a sensor that is entered, a solid collider that is touched, and a body with the
  // wrong tag. The first two must behave alike, so both kinds of callback have to lead to the same
  // move.
  for (Case c : {Case{"ball", true, true}, Case{"ball", false, true}, Case{"box", true, false}}) {
    SCOPED_TRACE(testing::Message() << c.tag << (c.trigger ? " enters" : " touches"));
    GameFixture fx(0.02f);  // one physics step per frame
    Level86Collider* catcher = nullptr;
    engine::RigidBody2D* body = nullptr;
    fx.BuildLevel<HookProbeLevel>([&](HookProbeLevel&, GameObject& root) {
      GameObject* pipe = fx.StaticBox("Pipe", {1.5f, -1}, {1, 0.4f}, c.trigger, &root);
      // The catcher and the target differ in all three coordinates: (1.5, -1, 0.25) against (-2,
      // 3, 0). The expected result (1.5, 3, 0.25) thus reveals which coordinate came from which
      // object.
      pipe->transform()->SetPosition({1.5f, -1, 0.25f});
      catcher = pipe->AddComponent<Level86Collider>();
      catcher->collisionTag = "ball";
      GameObject* top = fx.Object("Top", &root);
      top->transform()->SetPosition({-2, 3, 0});
      catcher->target = top->transform();
      // The ball starts at x 1.2, off the catcher's x of 1.5, so the sideways part of the move can
      // be seen too.
      body = fx.DynamicBox("Ball", {1.2f, 0}, {0.3f, 0.3f}, c.tag, &root);
    });
    bool moved = false;
    // Runs at most 60 frames of 0.02 s, which is 1.2 s, and stops in the first frame that finds
    // the ball above y 2. Starting at 0 it could not fall to that height, so it must have been
    // lifted. Stopping at once matters, because further frames would let it fall away from the
    // exact height checked below.
    for (int i = 0; i < 60 && !moved; ++i) {
      fx.Frame();
      moved = body->transform()->position().y > 2;
    }
    EXPECT_EQ(moved, c.caught);
    // The body with the wrong tag was never moved, so there is no target position to compare.
    if (!c.caught) continue;
    Vec3 p = body->transform()->position();
    EXPECT_FLOAT_EQ(p.x, 1.5f) << "the catcher's x";
    EXPECT_FLOAT_EQ(p.y, 3) << "the target's height, at once";
    EXPECT_FLOAT_EQ(p.z, 0.25f);
    bool logged = false;
    for (auto& line : fx.logs()) logged = logged || line.find("Ball") != std::string::npos;
    EXPECT_TRUE(logged) << "the other collider is written to the log";
  }
}

// --- The stroke as the character, the trolley -----------------------------------------------

TEST(Levels79To96Scripts, Level89StrokeCountsAsTheCharacterForWinAndLoseAreas) {
  enum class Area { Win, Lose, None };
  // None leaves the pit without a verdict component. That run can only end by the time-out, while
  // the other two are decided by the area the stroke falls into.
  for (Area area : {Area::Win, Area::Lose, Area::None}) {
    SCOPED_TRACE(static_cast<int>(area));
    GameFixture fx(0.02f);
    engine::RigidBody2D* trolley = nullptr;
    GameObject *target = nullptr, *load = nullptr;
    auto& level = Started<Level_89>(fx, [&](Level_89& l, GameObject& root) {
      GameObject* pit = fx.StaticBox("Pit", {0, -1}, {3, 0.5f}, true, &root);
      if (area == Area::Win) pit->AddComponent<LevelTriggerWin>();
      if (area == Area::Lose) pit->AddComponent<LevelTriggerLose>();
      trolley = fx.DynamicBox("Trolley", {-2, -3}, {1, 0.5f}, "Untagged", &root);
      trolley->SetBodyType(engine::BodyType::Kinematic);
      target = fx.Object("Dock", &root);
      target->transform()->SetPosition({2, -3, 0});
      load = fx.Object("Load", &root);
      l.rbTrolley = trolley;
      l.trolleyTargetPos = target->transform();
      l.offLoses = {load};
    });
    fx.Stroke(level, {0, 0}, {1, 0.1f});
    level.LevelAction();
    // The stroke takes the tag that marks characters elsewhere in these levels, where other
    // scripts tag it as box. This is what makes the win and lose areas react to it.
    EXPECT_EQ(level.polyGon->gameObject()->tag, "nc");
    fx.Seconds(0.6);  // the stroke has fallen into the area
    EXPECT_EQ(level.isTriggerWin, area == Area::Win);
    EXPECT_EQ(level.isTriggerLose, area == Area::Lose);
    fx.Seconds(0.3);
    if (area == Area::Win) {
      // At 0.9 s after the release the trolley has to lie strictly between its start at -2 and the
      // dock at 2, so a script that jumps straight to the dock would fail.
      EXPECT_GT(trolley->position().x, -2) << "the trolley is on its way";
      EXPECT_LT(trolley->position().x, 2);
      fx.Seconds(0.5);
      EXPECT_NEAR(trolley->position().x, 2, 1e-3) << "at the dock within 1 s of the win";
      EXPECT_TRUE(load->activeSelf());
    } else {
      // The total is now 2.9 s, long enough for the time-out to decide the run without an area.
      // The trolley is compared exactly with its start, since a loss must not move it at all.
      fx.Seconds(2);
      EXPECT_TRUE(level.isTriggerLose) << "a loss, by the area or by the time-out";
      EXPECT_FALSE(load->activeSelf()) << "a loss hides its objects";
      EXPECT_TRUE(level.poseLose->activeSelf());
      EXPECT_EQ(trolley->position().x, -2);
    }
  }
}

// --- The homing body and the unlatched poses -----------------------------------------------

TEST(Levels79To96Scripts, Level92HomesInWhileRunningAndActsOnEveryVerdictCall) {
  GameFixture fx(0.02f);
  engine::RigidBody2D* saw = nullptr;
  GameObject *target = nullptr, *bridge = nullptr, *rope = nullptr, *flag = nullptr;
  auto& level = Started<Level_92>(fx, [&](Level_92& l, GameObject& root) {
    l.lvMe = &l;
    saw = fx.DynamicBox("Saw", {-2, 1}, {0.3f, 0.3f}, "Untagged", &root);
    saw->SetBodyType(engine::BodyType::Kinematic);
    l.rb = saw;
    target = fx.Object("SawEnd", &root);
    target->transform()->SetPosition({1, 1, 0});
    l.targetPos = target->transform();
    bridge = fx.Object("Bridge", &root);
    rope = fx.Object("Rope", &root);
    // The flag starts inactive and under an unrelated parent, so both effects of a loss can be
    // seen: it is shown, and it is moved under the level's object.
    flag = fx.Object("Flag", fx.Object("Elsewhere"));
    flag->transform()->SetPosition({0.5f, 2, 0});
    flag->SetActive(false);
    l.offWin = {bridge};
    l.offLose = {rope};
    l.showLose = {flag};
  });
  EXPECT_EQ(level.speed, 4);
  // Time passes before LevelAction to show that the homing waits for the release and does not
  // begin when the level starts.
  fx.Seconds(0.2);
  EXPECT_EQ(saw->position().x, -2) << "no move before the stroke";
  fx.Stroke(level, {0, 3}, {1, 0.1f});
  level.LevelAction();
  EXPECT_EQ(level.polyGon->gameObject()->tag, "box");
  // At 4 units per second, half a second covers 2 units, from -2 to 0. One frame of 0.02 s is a
  // step of 0.08, so the tolerance of 0.1 allows for being a frame off.
  fx.Seconds(0.5);
  EXPECT_NEAR(saw->position().x, 0, 0.1f) << "4 units per second";
  // The whole way is 3 units and takes 0.75 s. Without a stop at the target the saw would have
  // covered 4 units after 1 s and stand at x 2.
  fx.Seconds(0.5);
  EXPECT_FLOAT_EQ(saw->position().x, 1) << "never past the target";

  // Both verdicts are called in turn on purpose. The base level accepts only the first, yet each
  // override still works through its own lists, so the bridge and the rope both disappear.
  level.LevelActionWin();
  level.LevelActionLose();
  fx.Seconds(0.2);
  EXPECT_FALSE(level.isRun);
  EXPECT_FALSE(bridge->activeSelf());
  EXPECT_FALSE(rope->activeSelf());
  EXPECT_TRUE(flag->activeSelf());
  EXPECT_EQ(flag->transform()->parent(), level.transform()) << "under lvMe's object";
  // Setting a new parent must keep the world position; otherwise the flag would jump when it is
  // shown.
  EXPECT_EQ(flag->transform()->position(), (Vec3{0.5f, 2, 0})) << "where it was";
  EXPECT_TRUE(level.poseWin->activeSelf()) << "only the first pose shows";
  EXPECT_FALSE(level.poseLose->activeSelf());
  // No latch: a later call hides and shows its lists again.
  bridge->SetActive(true);
  rope->SetActive(true);
  level.LevelActionWin();
  level.LevelActionLose();
  fx.Seconds(0.2);
  EXPECT_FALSE(bridge->activeSelf());
  EXPECT_FALSE(rope->activeSelf());
  EXPECT_TRUE(level.isTriggerWin) << "the base verdict still acts once";
  EXPECT_FALSE(level.isTriggerLose);
}

// --- Level 86's moving platform --------------------------------------------------------------

TEST(Levels79To96Scripts, Level86MoveObjTurnsOnlyAfterPassingATurningPoint) {
  GameFixture fx(0.02f);
  Level86MoveObj* mover = nullptr;
  engine::RigidBody2D* platform = nullptr;
  fx.BuildLevel<HookProbeLevel>([&](HookProbeLevel&, GameObject& root) {
    // The platform starts at 0.9, just short of the right turning point at 1, so the first turn
    // comes within a few frames.
    platform = fx.DynamicBox("Platform", {0.9f, 0}, {1, 0.2f}, "Untagged", &root);
    platform->SetBodyType(engine::BodyType::Kinematic);
    GameObject* left = fx.Object("Left", &root);
    left->transform()->SetPosition({-1, 0, 0});
    GameObject* right = fx.Object("Right", &root);
    right->transform()->SetPosition({1, 0, 0});
    mover = platform->gameObject()->AddComponent<Level86MoveObj>();
    mover->rb = platform;
    mover->left = left->transform();
    mover->right = right->transform();
  });
  EXPECT_EQ(mover->direction, 1);
  // The extremes start far outside the track on the opposite sides, so the first frame replaces
  // both.
  float maxX = -10, minX = 10;
  int turns = 0, last = mover->direction;
  // 250 frames of 0.02 units cover 5 units. Reaching the right end takes a little over 0.1 and
  // each crossing a little over 2, which leaves room for the two turns demanded below.
  for (int i = 0; i < 250; ++i) {
    float before = platform->position().x;
    fx.Frame();
    float step = platform->position().x - before;
    // The absolute step is checked in turning frames as well, so the platform may neither pause
    // nor be set back onto the turning point.
    EXPECT_NEAR(std::abs(step), 0.02f, 1e-4) << "frame " << i;
    maxX = std::max(maxX, platform->position().x);
    minX = std::min(minX, platform->position().x);
    if (mover->direction != last) ++turns, last = mover->direction;
  }
  EXPECT_GT(maxX, 1) << "beyond the right turning point before coming back";
  // The bound is the turning point plus two steps of 0.02 and a small margin: the platform may
  // pass the point and take one more step before the new direction applies.
  EXPECT_LE(maxX, 1.041f);
  EXPECT_LT(minX, -1);
  EXPECT_GE(minX, -1.041f);
  EXPECT_GE(turns, 2);
}

// --- Level 93's switch ---------------------------------------------------------------------

TEST(Levels79To96Scripts, SwitchLevel93MovesItsObjectsOnlyAtTheFirstMatchingTouch) {
  GameFixture fx(0.02f);
  Switch_Level93* sw = nullptr;
  GameObject *bridge = nullptr, *spot = nullptr;
  engine::SpriteRenderer* sr = nullptr;
  fx.BuildLevel<HookProbeLevel>([&](HookProbeLevel&, GameObject& root) {
    // The button is a solid body, not a sensor, so the switch has to react to a collision.
    GameObject* button = fx.StaticBox("Button", {0, -1}, {1, 0.2f}, false, &root);
    sw = button->AddComponent<Switch_Level93>();
    sr = button->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite("art/switch_on.svg");
    sw->sr = sr;
    sw->disableSprite = engine::Sprite("art/switch_off.svg");
    sw->collisionTag = "box";
    bridge = fx.Object("Bridge", &root);
    spot = fx.Object("Spot", &root);
    spot->transform()->SetPosition({2, 1.5f, 0});
    sw->moveObjs.push_back({bridge, spot->transform()});
    // The untagged pebble lands first and must leave everything as it was. This shows that the tag
    // decides, and not the touch alone.
    fx.DynamicBox("Pebble", {0.3f, 0}, {0.2f, 0.2f}, "Untagged", &root);
  });
  fx.Seconds(1);
  EXPECT_FALSE(sw->isCollision) << "another tag does not switch";
  EXPECT_EQ(bridge->transform()->position(), (Vec3{0, 0, 0}));

  // Dropped to the left of the pebble, which still lies on the button, so that it touches the
  // button itself.
  fx.DynamicBox("Stroke", {-0.3f, 0}, {0.2f, 0.2f}, "box");
  fx.Seconds(1);
  EXPECT_TRUE(sw->isCollision);
  EXPECT_EQ(sr->sprite.path, "art/switch_off.svg");
  EXPECT_EQ(bridge->transform()->position(), (Vec3{2, 1.5f, 0}));

  // The bridge is put at a third place, neither its start nor the spot. A second activation would
  // bring it back to (2, 1.5) and be noticed.
  bridge->transform()->SetPosition({-2, 0, 0});
  fx.DynamicBox("Stroke2", {0.1f, 0}, {0.2f, 0.2f}, "box");
  fx.Seconds(1);
  EXPECT_EQ(bridge->transform()->position(), (Vec3{-2, 0, 0})) << "later touches change nothing";
}

}  // namespace levels_79_96_scripts_test
