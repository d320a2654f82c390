// The scene files of levels 11, 12 and 14 to 20 carry what their scripts expect (the level
// class of their number, the hint path in the hidden Hints container, the three poses, the
// tick, the settings and references the script's timeline needs), and they play: the hint
// stroke wins, a short stroke in an empty corner loses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/collider.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/level_trigger.h"
#include "level_blocks/level_trigger1.h"
#include "level_blocks/level_trigger_lose.h"
#include "levels/level_11.h"
#include "levels/level_12.h"
#include "levels/level_14.h"
#include "levels/level_15.h"
#include "levels/level_16.h"
#include "levels/level_18.h"
#include "levels/level_19.h"
#include "levels/level_20.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace level_scenes_11_20_test {

using engine::BodyType;

/// A character the script moves or drops: tagged "nc", with a body of the given type.
template <class T>
void ExpectCharacter(const engine::Handle<T>& h, BodyType type) {
  ASSERT_TRUE(h);
  EXPECT_EQ(h->gameObject()->tag, "nc");
  auto* rb = BodyOf(h);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType, type);
}

struct SceneCase {
  int number;
  bool isAction;  ///< the script's timeline starts at release
  /// The script's own references and the scene pieces they rely on.
  std::function<void(Level&)> references;
  /// A stroke where nothing blocks or triggers: it must not save the level.
  const char* cornerStroke;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << "Level_" << c.number; }

const SceneCase kCases[] = {
    {11, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_11&>(l);
       ExpectCharacter(s.nc, BodyType::Dynamic);
     },
     R"([[-2.55,3.3],[-2.05,3.3]])"},
    {12, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_12&>(l);
       ExpectCharacter(s.rig, BodyType::Kinematic);
       ASSERT_TRUE(s.obj);
       EXPECT_TRUE(IsBelow(s.obj.Get(), s.poseWin.Get()))
           << "the win picture goes where the egg is";
     },
     R"([[2.05,3.3],[2.55,3.3]])"},
    {14, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_14&>(l);
       for (auto* rig : {&s.rig1, &s.rig2}) {
         ExpectHeldProp(*rig);
         ASSERT_TRUE(*rig);
         EXPECT_NE((*rig)->gameObject()->GetComponent<LevelTriggerLose>(), nullptr);
       }
     },
     R"([[-2.55,-1.0],[-2.05,-1.0]])"},
    {15, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_15&>(l);
       ExpectCharacter(s.rigNc, BodyType::Kinematic);
       ASSERT_TRUE(s.skel && s.Pos && s.nc);
       EXPECT_EQ(s.skel->gameObject(), s.rigNc->gameObject());
       EXPECT_TRUE(IsBelow(s.nc.Get(), s.poseWin.Get()));
       EXPECT_FALSE(s.listLevelTrigger.empty()) << "the verdict is the stroke's stars";
     },
     R"([[-2.55,3.3],[-2.05,3.3]])"},
    {16, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_16&>(l);
       ASSERT_TRUE(s.obj && s.obj1);
       EXPECT_EQ(s.obj->gameObject()->tag, "nc");
       EXPECT_NE(s.obj->gameObject()->GetComponent<Collider>(), nullptr)
           << "a stroke touching the cart reports the contact that stops it";
       EXPECT_TRUE(IsBelow(s.obj1.Get(), s.obj->gameObject()));
       EXPECT_TRUE(IsBelow(s.poseWin->transform(), s.obj->gameObject()))
           << "the poses ride with the cart";
       EXPECT_FALSE(s.listLevelTrigger.empty())
           << "the freeze check decides whether the chock holds the rolling cart";
     },
     R"([[-2.55,3.3],[-2.05,3.3]])"},
    {17, true,
     [](Level& l) {
       // Either list wins, and an empty list passes: both must hold stars.
       EXPECT_FALSE(l.listLevelTrigger.empty());
       EXPECT_FALSE(l.listLevelTrigger1.empty());
       for (auto& t : l.listLevelTrigger1) EXPECT_TRUE(t);
     },
     R"([[-2.55,3.3],[-2.05,3.3]])"},
    {18, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_18&>(l);
       ASSERT_TRUE(s.Pos);
       EXPECT_FALSE(s.listLevelTrigger.empty());
       EXPECT_LT(s.distLimit, 25) << "the key's stars with a tight budget";
     },
     R"([[-2.55,-1.0],[-2.05,-1.0]])"},
    {19, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_19&>(l);
       ExpectCharacter(s.rigNc, BodyType::Kinematic);
       ASSERT_TRUE(s.skel && s.obj && s.obj1 && s.obj2);
       EXPECT_TRUE(s.skel->HasAnimation("z-19-win"));
       ExpectHeldProp(s.obj1);
       EXPECT_FALSE(s.obj2->gameObject()->activeSelf()) << "shown on the win";
     },
     R"([[-2.55,3.3],[-2.05,3.3]])"},
    {20, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_20&>(l);
       ExpectCharacter(s.nc, BodyType::Dynamic);
       ExpectHeldProp(s.rig);
       EXPECT_EQ(s.rig->gameObject()->tag, "box") << "the ball's strike is a reported contact";
       EXPECT_FALSE(s.listLevelTrigger.empty())
           << "the walker stops only once the stars are passed";
     },
     R"([[2.05,3.3],[2.55,3.3]])"},
};

using LaterLevelScene = LevelSceneTest<SceneCase>;

TEST_P(LaterLevelScene, CarriesItsScriptHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, "Level_" + std::to_string(c.number));
  EXPECT_EQ(level->isAction, c.isAction);
  ASSERT_NO_FATAL_FAILURE(ExpectHiddenHintInPlayableScene(*level));

  c.references(*level);
}

TEST_P(LaterLevelScene, HintStrokeWinsAndACornerStrokeLoses) {
  const SceneCase& c = GetParam();
  ExpectStrokeVerdict(c.number, R"("hint")", 0.6, 7, true, "the hint path solves the level");
  ExpectStrokeVerdict(c.number, c.cornerStroke, 0.2, 7, false,
                      "a stroke that does nothing must not win");
}

INSTANTIATE_TEST_SUITE_P(Levels11To20, LaterLevelScene, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return "Level_" + std::to_string(info.param.number);
                         });

}  // namespace level_scenes_11_20_test
