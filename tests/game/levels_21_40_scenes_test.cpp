// The scene files of levels 21 to 40 carry what their scripts expect (the level class of
// their number, the hint path in the hidden Hints container, the three poses, the tick, the
// script's references with the bodies and components its timeline acts on), and the action
// levels play out as their pictures say: the hint jams the windmill, nets the bee and braces
// the closing walls, while a stroke in an empty corner lets each danger through.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "core/game_controller.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "level_blocks/collider.h"
#include "level_blocks/level_trigger_lose.h"
#include "level_blocks/level_trigger_win.h"
#include "level_blocks/move_trap.h"
#include "levels/level_21.h"
#include "levels/level_26.h"
#include "levels/level_28.h"
#include "levels/level_33.h"
#include "levels/level_34.h"
#include "levels/level_35.h"
#include "levels/level_37.h"
#include "levels/level_38.h"
#include "levels/level_40.h"
#include "levels/lv35_collider.h"
#include "levels/lv37_collider.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace levels_21_40_scenes_test {

using engine::BodyType;

// One row of the scene table. The number picks the scene to load and the class name its root must
// report, isAction picks which stroke rules apply, and references adds the checks for that one
// script after the common ones have run.
struct SceneCase {
  int number;
  bool isAction;
  /// The script's own references and the scene pieces they rely on (null: none).
  std::function<void(Level&)> references;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SceneCase. Without it a failing parameter would be printed as raw bytes, since the struct holds
// a std::function.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << "Level_" << c.number; }

template <class L>
std::function<void(Level&)> HeldRig() {
  return [](Level& l) { ExpectHeldProp(dynamic_cast<L&>(l).rig); };
}

// A null third member leaves a level with the common checks alone. The lambdas run last in the
// test body, so a fatal assertion inside one, which returns from the lambda only, has no later
// check to skip.
const SceneCase kCases[] = {
    {21, false,
     [](Level& l) {
       // The cast to a reference throws std::bad_cast when the scene root has another class. The
       // type name check before it is not fatal, so this line can be reached with the wrong class.
       auto& s = dynamic_cast<Level_21&>(l);
       ExpectHeldProp(s.rig);
       EXPECT_EQ(s.rig->gameObject()->tag, "nc") << "the ball counts for the basket's goal";
     }},
    {22, false, nullptr},
    {23, false, nullptr},
    {24, false, nullptr},
    {25, false, nullptr},
    {26, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_26&>(l);
       // Taking the addresses of the two reference fields lets one loop check both, so *skel is
       // the field itself and (*skel)-> reaches the component behind it.
       for (auto* skel : {&s.skel, &s.skel1}) {
         ASSERT_TRUE(*skel);
         EXPECT_TRUE((*skel)->HasAnimation("z-26-lose"));
         EXPECT_NE((*skel)->gameObject()->GetComponent<engine::CapsuleCollider2D>(), nullptr);
         ExpectHeldProp(*skel);
         EXPECT_TRUE(IsBelow((*skel)->transform(), s.poseBefor.Get()))
             << "the falling friends are the picture before";
       }
     }},
    {27, false, nullptr},
    {28, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_28&>(l);
       ExpectHeldProp(s.rig);
       EXPECT_EQ(s.rig->gameObject()->tag, "box") << "the apple's touch is a reported contact";
       ASSERT_TRUE(s.skel && s.obj);
       EXPECT_TRUE(s.skel->HasAnimation("z-28-win"));
       // This Collider is the level block from level_blocks, not one of the engine's collider
       // shapes.
       EXPECT_NE(s.skel->gameObject()->GetComponent<Collider>(), nullptr);
       EXPECT_FALSE(s.obj->activeSelf()) << "shown while the apple falls";
     }},
    {29, false, nullptr},
    {30, false, nullptr},
    {31, false, nullptr},
    {32, false, nullptr},
    {33, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_33&>(l);
       ExpectHeldProp(s.rig);
       ASSERT_TRUE(s.skel && s.obj);
       EXPECT_TRUE(s.skel->HasAnimation("z-33-win"));
       // The reverse of level 26: there the characters must sit under the pose before and vanish
       // with it, here the character must not.
       EXPECT_FALSE(IsBelow(s.skel->transform(), s.poseBefor.Get()))
           << "the cheering fan stays in sight after the poses change";
     }},
    {34, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_34&>(l);
       ASSERT_TRUE(s.obj);
       EXPECT_EQ(s.obj->gameObject()->tag, "nc") << "the blade pops what it reaches";
       EXPECT_NE(s.obj->gameObject()->GetComponent<Collider>(), nullptr);
     }},
    {35, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_35&>(l);
       ASSERT_TRUE(s.obj && s.obj1);
       EXPECT_NE(BodyOf(s.obj), nullptr);
       auto pieces = l.gameObject()->GetComponentsInChildren<Lv35Collider>(true);
       // The count is fatal because the next lines index the first element. Exactly one piece is
       // expected, so a duplicate in the scene fails too.
       ASSERT_EQ(pieces.size(), 1u);
       // The piece runs only while the level it points to runs, so its back reference must be this
       // very instance.
       EXPECT_EQ(pieces[0]->lv35.Get(), &s);
       EXPECT_TRUE(pieces[0]->Pos && pieces[0]->flash && !pieces[0]->sp.empty());
     }},
    {36, false, nullptr},
    {37, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_37&>(l);
       auto darts = l.gameObject()->GetComponentsInChildren<Lv37Collider>(true);
       auto traps = l.gameObject()->GetComponentsInChildren<MoveTrap>(true);
       ASSERT_EQ(darts.size(), 1u);
       ASSERT_EQ(traps.size(), 1u);
       EXPECT_EQ(darts[0]->lv37.Get(), &s);
       EXPECT_EQ(traps[0]->lvMe.Get(), &s) << "the trap follows this level's run flag";
       EXPECT_TRUE(s.ob && s.ob1) << "the dangers go with the lose pose";
     }},
    {38, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_38&>(l);
       // All three must be set: a win puts nc at the position of Pos, and rig is dereferenced on
       // the next line.
       ASSERT_TRUE(s.rig && s.nc && s.Pos);
       EXPECT_EQ(s.rig->gameObject()->tag, "box") << "the yarn lands on the mat's reporter";
     }},
    {39, false, nullptr},
    {40, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_40&>(l);
       ASSERT_TRUE(s.ob && s.ob1);
       for (auto* wall : {&s.ob, &s.ob1}) {
         EXPECT_EQ((*wall)->gameObject()->tag, "nc");
         EXPECT_NE((*wall)->gameObject()->GetComponent<Collider>(), nullptr);
       }
       // With an empty list a contact counts as passed, so whatever touched the walls would stop
       // them.
       EXPECT_FALSE(l.listLevelTrigger.empty()) << "only a brace through the stars stops them";
     }},
};

using Levels21To40Scene = LevelSceneTest<SceneCase>;

TEST_P(Levels21To40Scene, CarriesItsScriptHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  // Fatal, because everything below dereferences the level.
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, "Level_" + std::to_string(c.number));
  EXPECT_EQ(level->isAction, c.isAction);
  // A fatal failure inside the helper returns from the helper alone. The wrapper turns it into an
  // exit from this test as well.
  ASSERT_NO_FATAL_FAILURE(ExpectHiddenHintInPlayableScene(*level));
  EXPECT_GE(level->listLevelTrigger.size(), 2u) << "the stroke's stars decide the level";
  // Action levels are exempt from the length budget. For the others both bounds are exclusive, so
  // a limit of 0 or of 10 fails.
  if (!c.isAction) {
    EXPECT_GT(level->distLimit, 0);
    EXPECT_LT(level->distLimit, 10) << "a budget close to the hint's length";
  }
  // Calling an empty std::function would throw std::bad_function_call, so rows with a null third
  // member are skipped here.
  if (c.references) c.references(*level);
}

// The lambda names the instances after their level, for example
// Levels21To40/Levels21To40Scene.CarriesItsScriptHintPosesAndTick/Level_34, which lets a filter
// pick one scene. Such names must be unique and hold only letters, digits and underscores, so each
// number may appear once in the table.
INSTANTIATE_TEST_SUITE_P(Levels21To40, Levels21To40Scene, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return "Level_" + std::to_string(info.param.number);
                         });

// --- The action levels play out as pictured ------------------------------------------------

/// Plays level `number` with one stroke and hands the level in play to `check` at the end.
void Play(int number, const std::string& stroke, double duration,
          const std::function<void(testing_support::GameRun&, Level&)>& check) {
  // The run is local to this function, so check has to do all its reading before it returns and
  // must not keep the level.
  testing_support::GameRun run;
  run.prefs["CurrentLevelKey"] = number;
  // The stroke is pasted in as raw JSON, so the caller supplies the quotes or the brackets. With
  // "hint" and 0.6 the line becomes {"t":0.5,"stroke":"hint","duration":0.600000}.
  run.input = {R"({"t":0.5,"stroke":)" + stroke + R"(,"duration":)" + std::to_string(duration) +
               "}"};
  // On failure this returns from Play without calling check, while the calling test goes on to its
  // next statement.
  ASSERT_TRUE(run.Run(3.2));
  Level* level = GameController::instance->currentLevel.Get();
  ASSERT_NE(level, nullptr);
  check(run, *level);
}

TEST(Levels21To40Play, Level34HintJamsTheBladeAndACornerStrokeLetsItPopTheBalloon) {
  Play(34, R"("hint")", 0.6, [](testing_support::GameRun& run, Level& l) {
    auto& s = dynamic_cast<Level_34&>(l);
    EXPECT_FALSE(s.isRun);
    EXPECT_TRUE(s.obj->gameObject()->activeSelf());
    // The blade turns clockwise, so its angle falls: 1 degree per physics step at 50 steps per
    // second. From 0 it would need 1.2 s of turning to reach -60.
    EXPECT_GT(s.obj->localRotation(), -60) << "stopped before the balloon";
    EXPECT_GT(run.TimeOfLog("CheckWin"), 0);
  });
  Play(34, R"([[-2.55,-1.0],[-2.05,-1.0]])", 0.2, [](testing_support::GameRun&, Level& l) {
    auto& s = dynamic_cast<Level_34&>(l);
    EXPECT_TRUE(s.isTriggerLose);
    EXPECT_FALSE(s.obj->gameObject()->activeSelf()) << "the blade goes with the loss";
  });
}

TEST(Levels21To40Play, Level35HintNetsTheBeeAndACornerStrokeLetsItSting) {
  // The piece is looked up anew in each callback, because every Play has its own run and its own
  // level.
  auto bee = [](Level& l) { return l.gameObject()->GetComponentInChildren<Lv35Collider>(true); };
  Play(35, R"("hint")", 0.6, [&](testing_support::GameRun& run, Level& l) {
    Lv35Collider* b = bee(l);
    EXPECT_EQ(b->speed, 0) << "caught in the net";
    EXPECT_FALSE(b->flash->gameObject()->activeSelf());
    EXPECT_FALSE(l.isTriggerLose);
    EXPECT_GT(run.TimeOfLog("CheckWin"), 0);
  });
  Play(35, R"([[2.05,-1.0],[2.55,-1.0]])", 0.2, [&](testing_support::GameRun&, Level& l) {
    // 4 is the speed the piece starts with and a catch sets it to 0, so this shows that the corner
    // stroke did not catch it.
    EXPECT_EQ(bee(l)->speed, 4);
    EXPECT_TRUE(l.isTriggerLose) << "the bee reached him";
  });
}

TEST(Levels21To40Play, Level40HintBracesTheWallsAndACornerStrokeLetsThemCloseIn) {
  Play(40, R"("hint")", 0.6, [](testing_support::GameRun& run, Level& l) {
    auto& s = dynamic_cast<Level_40&>(l);
    EXPECT_FALSE(s.isRun);
    // Unbraced walls close their gap by 0.06 per physics step, about 3 units per second, so a gap
    // above 1.5 at the end means that the stroke stopped them.
    EXPECT_GT(s.ob1->position().x - s.ob->position().x, 1.5f) << "held apart";
    EXPECT_GT(run.TimeOfLog("CheckWin"), 0);
  });
  Play(40, R"([[-2.55,3.0],[-2.05,3.0]])", 0.2,
       [](testing_support::GameRun&, Level& l) { EXPECT_TRUE(l.isTriggerLose) << "squeezed"; });
}

}  // namespace levels_21_40_scenes_test
