// The scene files of levels 41 to 60 carry what their scripts expect (the level class of their
// number, the references its timeline uses, checkpoints that decide, the hint in the hidden
// Hints container, the poses and the tick), and their wrong ideas fail through scene data: a
// stroke beside the checkpoints does not stop what a caught stroke stops.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skeleton_animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "levels/level_41.h"
#include "levels/level_42.h"
#include "levels/level_43.h"
#include "levels/level_44.h"
#include "levels/level_47.h"
#include "levels/level_52.h"
#include "levels/level_53.h"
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
#include "tests/support/game_run.h"

namespace levels_41_60_scenes_test {

using engine::BodyType;
using engine::GameObject;

/// A character whose animation the script plays by name.
void ExpectAnimates(const engine::Handle<engine::SkeletonAnimation>& skel, const char* name) {
  // A failed ASSERT_TRUE returns from this helper alone, not from the test. That is enough to keep
  // the next line from going through an empty handle.
  ASSERT_TRUE(skel);
  EXPECT_TRUE(skel->HasAnimation(name)) << name;
}

/// The homing piece of a scene: on a kinematic body with a circle collider, aimed at a target,
/// reading the level of its own scene.
template <class C>
C* ExpectHomingPiece(Level& level) {
  C* piece = level.gameObject()->GetComponentInChildren<C>(true);
  EXPECT_NE(piece, nullptr);
  // ASSERT macros need a function returning void. This one returns the piece, so it records the
  // failure with EXPECT_NE and leaves by hand, and a caller that uses the result must check it for
  // null.
  if (!piece) return nullptr;
  EXPECT_TRUE(piece->Pos);
  EXPECT_TRUE(piece->flash);
  // The word template is needed because the type of piece depends on C. Without it the compiler
  // reads the < after GetComponent as a comparison.
  auto* rb = piece->gameObject()->template GetComponent<engine::RigidBody2D>();
  EXPECT_TRUE(rb && rb->bodyType == BodyType::Kinematic);
  EXPECT_NE(piece->gameObject()->template GetComponent<engine::CircleCollider2D>(), nullptr);
  return piece;
}

/// A spawner scene: a hidden template of pouring copies and a spout.
void ExpectSpawner(const engine::Handle<GameObject>& ob, const engine::Handle<GameObject>& parent) {
  ASSERT_TRUE(ob && parent);
  EXPECT_FALSE(ob->activeSelf()) << "the template waits hidden";
  // Levels 55 and 59 both come through here, so the drop template of level 59 must carry
  // Lv55Collider too, although its number names another level.
  EXPECT_NE(ob->GetComponent<Lv55Collider>(), nullptr);
  EXPECT_NE(ob->GetComponent<engine::RigidBody2D>(), nullptr);
}

// One row per level. The test runs the checks common to the scenes first and calls references
// last, with the loaded level.
struct SceneCase {
  int number;
  bool isAction;
  std::function<void(Level&)> references;
};

// GoogleTest finds this overload through the namespace of SceneCase, so the two must stay
// together. Without it a failing parameter is printed as raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << "Level_" << c.number; }

// Stands in the rows with nothing more to check. The test calls references without looking, and an
// empty std::function would throw std::bad_function_call there.
void NoExtra(Level&) {}

// The rows cast the level by reference, so a scene whose root has another class throws
// std::bad_cast and fails its own test, instead of going on with a null pointer.
const SceneCase kCases[] = {
    {41, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_41&>(l);
       ExpectHeldProp(s.rig);
       ExpectAnimates(s.skel, "z-41-win");
       EXPECT_TRUE(s.ob);
     }},
    {42, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_42&>(l);
       auto* bee = ExpectHomingPiece<Lv42Collider>(l);
       if (bee) {
         // Compares the address, not just non-null: the bee has to read the state of the level it
         // flies in, and a handle to some other level would pass a plain null check.
         EXPECT_EQ(bee->lv42.Get(), &s);
       }
       EXPECT_TRUE(s.ob && s.ob1);
     }},
    {43, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_43&>(l);
       ASSERT_TRUE(s.obj && s.obj1);
       // The script turns these two in opposite directions. A scene naming one object in both
       // fields would pass the null checks above, yet that object would be given both turns.
       EXPECT_NE(s.obj.Get(), s.obj1.Get());
     }},
    {44, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_44&>(l);
       ExpectHeldProp(s.rig);
       ExpectAnimates(s.skel, "z-44-win");
       GameObject* pup = s.skel->gameObject();
       EXPECT_NE(pup->GetComponent<engine::CapsuleCollider2D>(), nullptr);
       // The lookup has to find the circle although it is disabled, which is why existence and the
       // enabled flag are checked apart.
       auto* circle = pup->GetComponent<engine::CircleCollider2D>();
       ASSERT_NE(circle, nullptr);
       EXPECT_FALSE(circle->enabled()) << "the contact swaps it in";
     }},
    {45, false, NoExtra},
    {46, false, NoExtra},
    {47, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_47&>(l);
       ExpectHeldProp(s.rig);
       ExpectAnimates(s.skel, "z-47-win");
       EXPECT_TRUE(s.coll);
     }},
    {48, false, NoExtra},
    {49, false, NoExtra},
    {50, false, NoExtra},
    {51, true, [](Level& l) { ExpectHomingPiece<Lv51Collider>(l); }},
    {52, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_52&>(l);
       ExpectHeldProp(s.rig);
       EXPECT_NE(s.rig->gameObject()->GetComponent<Lv52Collider>(), nullptr);
       EXPECT_FALSE(s.ob->gameObject()->activeSelf()) << "shown at LevelAction";
     }},
    {53, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_53&>(l);
       ExpectHeldProp(s.rig);
       ExpectHeldProp(s.rig1);
     }},
    {54, false, NoExtra},
    {55, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_55&>(l);
       ExpectSpawner(s.ob, s.parent);
     }},
    {56, false, NoExtra},
    {57, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_57&>(l);
       ExpectHomingPiece<Lv57Ball>(l);
       ExpectHeldProp(s.rig);
     }},
    {58, false, NoExtra},
    {59, false,
     [](Level& l) {
       auto& s = dynamic_cast<Level_59&>(l);
       ExpectSpawner(s.ob, s.parent);
       ASSERT_TRUE(s.ob1 && s.water);
       EXPECT_FALSE(s.ob1->activeSelf()) << "the stream shows once the tap opens";
     }},
    {60, true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_60&>(l);
       ASSERT_TRUE(s.obj);
       EXPECT_EQ(s.obj->gameObject()->GetComponent<engine::RigidBody2D>(), nullptr)
           << "the saw moves through strokes that missed the stars";
     }},
};

using Levels41To60Scene = LevelSceneTest<SceneCase>;

// Runs once per row of kCases. Loading and the hidden hint stop the test when they fail, because
// what follows builds on them; the expectations between them are reported together.
TEST_P(Levels41To60Scene, CarriesItsScriptCheckpointsHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, "Level_" + std::to_string(c.number));
  EXPECT_EQ(level->isAction, c.isAction);
  EXPECT_FALSE(level->listLevelTrigger.empty()) << "checkpoints decide, not any stroke";
  // Nothing has been drawn yet, so checkpoints that already count as passed would let the level be
  // won without following the hint.
  EXPECT_FALSE(level->PassAllTrigger());
  // A fatal failure inside the helper would only end the helper. The macro passes it on, so the
  // references are not checked in a scene that is already unfit.
  ASSERT_NO_FATAL_FAILURE(ExpectHiddenHintInPlayableScene(*level));
  c.references(*level);
}

// The generator turns the row's number into the test name, for example Level_42, so one level can
// be picked with a filter. Names must be unique, hence one row per number.
INSTANTIATE_TEST_SUITE_P(Scenes, Levels41To60Scene, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return "Level_" + std::to_string(info.param.number);
                         });

/// Strokes that stand where the caught stroke would, but beside a checkpoint.
const WrongIdeaCase kWrongIdeas[] = {
    {42, "[[-0.15,-0.14],[1.1,-0.95]]", "the bee flies through a shield that missed a star"},
    {43, "[[1.0,-0.2],[1.45,0.35]]", "the arms turn through a brace that missed a star"},
    {52, "[[-1.9,-0.6],[-0.4,-1.1],[1.0,-0.2]]", "the egg falls through a low hammock"},
    {57, "[[1.1,-2.3],[0.1,-1.5]]", "the ball flies through a net that missed a star"},
    {60, "[[-1.5,-2.9],[-1.3,-3.95]]", "the saw cuts through an upright board"},
};

// An empty fixture of its own, because the suite needs a separate name and parameter type;
// ExpectStrokeVerdict is handed what it needs as arguments.
class Levels41To60WrongIdea : public ::testing::TestWithParam<WrongIdeaCase> {};

TEST_P(Levels41To60WrongIdea, HintWinsAndTheWrongIdeaLoses) {
  const WrongIdeaCase& c = GetParam();
  // The raw string keeps its inner quotes, so the argument is the JSON string "hint" where the
  // next call passes a JSON array of points. Winning with the hint first shows that the level can
  // be solved, so the loss below is due to the stroke.
  ExpectStrokeVerdict(c.number, R"("hint")", 0.6, 7, true, "the hint path solves the level");
  ExpectStrokeVerdict(c.number, c.stroke, 0.3, 7, false, c.why);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Levels41To60WrongIdea, ::testing::ValuesIn(kWrongIdeas),
                         [](const auto& info) {
                           return "Level_" + std::to_string(info.param.number);
                         });

/// Level 60's win sets isWin, which makes the win popup's Replay load the level after it.
TEST(Levels41To60Replay, ReplayAfterWinningLevel60LoadsTheNextLevel) {
  testing_support::GameRun run;
  // Both keys start at 60, so a 61 found later must come from the win and not from the starting
  // state.
  run.prefs["CurrentLevelKey"] = 60;
  run.prefs["LastLevelKey"] = 60;
  // The order matters: the stroke at 0.5 s, a snapshot at 7.5 s once the win is settled, the tap
  // at 8 s, and a snapshot at 9.5 s when the next level is up. The run ends at 9.6 s, just after
  // the last entry.
  run.input = {R"({"t":0.5,"stroke":"hint","duration":0.6})", R"({"t":7.5,"snapshot":"popup"})",
               R"({"t":8,"tap":"WinPopup/Replay"})", R"({"t":9.5,"snapshot":"after"})"};
  ASSERT_TRUE(run.Run(9.6));
  EXPECT_GT(run.TimeOfLog("CheckWin"), 0);
  const engine::trace::Record* popup = nullptr;
  const engine::trace::Record* after = nullptr;
  int loads60 = 0;
  // Records differ in their keys, so a key is tested before it is read. The pointers refer into
  // the trace of run, which has to outlive them.
  for (const auto& r : run.trace()) {
    if (r.contains("snapshot") && r["snapshot"] == "popup") popup = &r;
    if (r.contains("snapshot") && r["snapshot"] == "after") after = &r;
    if (r.contains("msg") && r["msg"] == "Load 60") ++loads60;
  }
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ((*popup)["currentLevelID"].get<int>(), 61) << "the win advanced the progress";
  EXPECT_EQ((*after)["currentLevelID"].get<int>(), 61) << "Replay went on to level 61";
  // The bound is the time of the tap. A load of level 61 logged earlier, by the win itself, would
  // not prove what Replay does.
  EXPECT_GT(run.TimeOfLog("61"), 8) << "LoadLevel(61) after the tap";
  // The one load is the start of the run. Two would mean that Replay reloaded level 60, and none
  // that the run never began there.
  EXPECT_EQ(loads60, 1) << "level 60 is not played again";
}

}  // namespace levels_41_60_scenes_test
