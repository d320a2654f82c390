// Level 69's spawner: copies from the level's creation until the level is decided, the
// script's own poses only for a verdict made before LevelAction, the scenery swap at 0.3 s,
// the 3.5 s time-out, and the drain that switches fallen copies off.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "levels/level69_drain.h"
#include "levels/level_69.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"

namespace levels_61_78_spawner_test {

using engine::GameObject;
using testing_support::GameFixture;

// Builds the level directly instead of through the shared start helper, because level 69 needs its
// drop template, tap and scenery wired up first. The one frame lets the level start before the
// controller's level number is set to 69.
Level_69& Pouring(GameFixture& fx) {
  Level_69& level = fx.BuildLevel<Level_69>([&](Level_69& l, GameObject& root) {
    AddPosesAndLineParent(fx, l, root);
    GameObject* drop = fx.Object("Drop", &root);
    // The same tag the drain test below gives as collisionTag.
    drop->tag = "nc";
    drop->AddComponent<engine::CircleCollider2D>()->radius = 0.05f;
    drop->AddComponent<engine::RigidBody2D>();
    drop->SetActive(false);  // the template waits hidden
    l.ob = drop;
    l.parent = fx.Object("Tap", &root);
    l.parent->transform()->SetPosition({-1, 2, 0});
    l.ob1 = fx.Object("Stream", &root);
    l.ob1->SetActive(false);
    l.water = fx.Object("Drip", &root);
  });
  fx.Frame();
  fx.controller().currentLevelID = 69;
  return level;
}

// Copies are counted as children of lineParent, so the count is exact only in a test that puts
// nothing else there; the pouring test draws no stroke.
int Copies(const Level& level) { return static_cast<int>(level.lineParent->childCount()); }

TEST(Levels61To78Spawner, PoursFromCreationUntilTheLevelIsDecided) {
  GameFixture fx;
  auto& level = Pouring(fx);
  fx.Seconds(1);
  const int poured = Copies(level);
  // One second at 0.05 s gives 20 copies; the range of 18 to 21 allows for the first frame and for
  // rounding to whole frames.
  EXPECT_GE(poured, 18) << "one copy every 0.05 s, before anything is drawn";
  EXPECT_LE(poured, 21);
  const GameObject* first = level.lineParent->GetChild(0)->gameObject();
  EXPECT_TRUE(first->activeSelf()) << "copies show although the template is hidden";
  level.LevelActionLose();
  // A further second would bring about 20 more copies if the pouring went on.
  fx.Seconds(1);
  EXPECT_EQ(Copies(level), poured) << "a decided level pours no more";
}

TEST(Levels61To78Spawner, OwnPosesOnlyForAVerdictBeforeLevelAction) {
  for (bool actionFirst : {false, true}) {
    SCOPED_TRACE(actionFirst ? "LevelAction first" : "verdict first");
    GameFixture fx;
    auto& level = Pouring(fx);
    fx.Stroke(level, {0, -2}, {2, 0.1f});
    if (actionFirst) level.LevelAction();
    level.LevelActionWin();
    fx.Seconds(0.2);
    // Level_69 declares an isWin that hides the one in Level. The plain name reads the class's own
    // flag and `Level::isWin` the inherited one, so the two must not be swapped here.
    EXPECT_EQ(level.isWin, !actionFirst) << "the class's own flag";
    EXPECT_FALSE(level.Level::isWin) << "the base's flag stays";
    EXPECT_EQ(level.poseWin->activeSelf(), !actionFirst);
    // True in both orders, so isRun does not show which way the verdict was handled.
    EXPECT_TRUE(level.isRun);
  }
}

TEST(Levels61To78Spawner, LevelActionSwapsTheSceneryAndTimesOutAt35Seconds) {
  // The samples at 0.25 s and 0.35 s enclose the scenery swap. The next wait ends at 2 s, where
  // one run wins, and the samples at 3.45 s and 3.55 s enclose the time-out. The winning run must
  // pass that moment without a loss.
  for (bool won : {false, true}) {
    SCOPED_TRACE(won ? "won at 2 s" : "no win");
    GameFixture fx;
    auto& level = Pouring(fx);
    fx.Stroke(level, {0, -2}, {2, 0.1f});
    level.LevelAction();
    fx.Seconds(0.25);
    EXPECT_FALSE(level.ob1->activeSelf());
    fx.Seconds(0.1);
    EXPECT_TRUE(level.ob1->activeSelf());
    EXPECT_FALSE(level.water->activeSelf());
    fx.Seconds(1.65);
    if (won) level.LevelActionWin();
    fx.Seconds(1.45);
    EXPECT_EQ(level.isTriggerLose, false);
    fx.Seconds(0.1);
    EXPECT_EQ(level.isTriggerLose, !won);
    EXPECT_TRUE(level.isPlay);
  }
}

TEST(Levels61To78Spawner, DrainSwitchesOffOnlyCopiesOfItsTag) {
  // The two runs differ only in the body's tag. It starts above the drain and falls into it within
  // the second, so the body tagged "box" shows that contact alone switches nothing off.
  for (const char* tag : {"nc", "box"}) {
    SCOPED_TRACE(tag);
    GameFixture fx;
    GameObject* drain = fx.StaticBox("drain", {0, -2}, {4, 0.5f}, true);
    drain->AddComponent<Level69Drain>()->collisionTag = "nc";
    engine::RigidBody2D* drop = fx.DynamicBox("drop", {0, 0}, {0.1f, 0.1f}, tag);
    fx.Seconds(1);
    // One side is a std::string so that the text is compared and not two pointers.
    EXPECT_EQ(drop->gameObject()->activeSelf(), tag != std::string("nc"));
  }
}

}  // namespace levels_61_78_spawner_test
