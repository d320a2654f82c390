// The scene files of levels 1 to 10 carry what their scripts expect: the level class of
// their number, the hint path inside the hidden Hints container and on screen, the three
// poses, the tick, the action setting the script's timeline needs, and its references.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/level_trigger.h"
#include "levels/level_10.h"
#include "levels/level_4.h"
#include "levels/level_5.h"
#include "levels/level_7.h"
#include "levels/level_9.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"

namespace level_scenes_1_10_test {

struct SceneCase {
  int number;
  bool isAction;  ///< the script's timeline starts at release (walkers, still stroke, contact)
  bool tutorial;  ///< the script shows the hint path with the tutorial hand at creation
  int minDots;
};

using LevelScene = LevelSceneTest<SceneCase>;

/// A walking character: tagged "nc", moved by physics as a dynamic body.
void ExpectWalker(const engine::Handle<engine::Transform>& nc) {
  ASSERT_TRUE(nc);
  EXPECT_EQ(nc->gameObject()->tag, "nc");
  auto* rb = nc->gameObject()->GetComponent<engine::RigidBody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
}

TEST_P(LevelScene, CarriesItsScriptHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, "Level_" + std::to_string(c.number));
  EXPECT_EQ(level->isAction, c.isAction);

  ASSERT_TRUE(level->Hints);
  EXPECT_EQ(level->Hints->activeSelf(), c.tutorial)
      << "elsewhere the hint shows only when asked for";
  ASSERT_GE(static_cast<int>(level->listHintDot.size()), c.minDots);
  ExpectPlayableScene(*level);
}

INSTANTIATE_TEST_SUITE_P(
    Levels1To10, LevelScene,
    ::testing::Values(SceneCase{1, false, true, 2}, SceneCase{2, true, true, 2},
                      SceneCase{4, true, false, 2}, SceneCase{5, false, false, 2},
                      SceneCase{6, false, false, 2}, SceneCase{7, true, false, 2},
                      SceneCase{8, true, false, 4}, SceneCase{9, true, false, 2},
                      SceneCase{10, false, false, 3}),
    [](const auto& info) { return "Level_" + std::to_string(info.param.number); });

class ScriptReferences : public ::testing::Test {
 protected:
  template <class L>
  L* Load(int number) {
    return LoadLevelScene<L>(fx, number);
  }
  testing_support::GameFixture fx;
};

TEST_F(ScriptReferences, WalkersAreDynamicCharacters) {
  auto* l4 = Load<Level_4>(4);
  ASSERT_NE(l4, nullptr);
  ExpectWalker(l4->nc);
  auto* l7 = Load<Level_7>(7);
  ASSERT_NE(l7, nullptr);
  ExpectWalker(l7->nc);
  auto* l9 = Load<Level_9>(9);
  ASSERT_NE(l9, nullptr);
  ExpectWalker(l9->nc);
}

TEST_F(ScriptReferences, TheHangingCharacterWaitsKinematicWithItsAnimations) {
  auto* level = Load<Level_5>(5);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->rigNc && level->skel && level->Pos);
  EXPECT_EQ(level->rigNc->bodyType, engine::BodyType::Kinematic) << "it drops only at release";
  EXPECT_EQ(level->rigNc->gameObject()->tag, "nc");
  for (const char* name : {"idle", "walk", "hang", "win", "lose", "z-05-win", "z-19-win"})
    EXPECT_TRUE(level->skel->HasAnimation(name)) << name;
}

TEST_F(ScriptReferences, TheNudgedPropAndTheFailedLookAreSet) {
  auto* level = Load<Level_10>(10);
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->coll && level->pos && level->obj && level->obj1 && level->nc && level->nc1);
  auto* rb = level->coll->GetComponent<engine::RigidBody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_NE(rb->bodyType, engine::BodyType::Dynamic) << "the prop waits for a passed track";
  EXPECT_TRUE(level->obj->activeSelf());
  EXPECT_FALSE(level->obj1->activeSelf());
  EXPECT_TRUE(level->nc->activeSelf());
  EXPECT_FALSE(level->nc1->activeSelf());
}

}  // namespace level_scenes_1_10_test
