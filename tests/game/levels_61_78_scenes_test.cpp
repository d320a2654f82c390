// The scene files of levels 61 to 78 carry what their scripts expect (the class named in the
// scene, the references its timeline uses, the hint in the hidden Hints container, poses and
// tick), and wrong ideas fail through scene data.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "levels/level69_drain.h"
#include "levels/level_61.h"
#include "levels/level_62.h"
#include "levels/level_63.h"
#include "levels/level_69.h"
#include "levels/level_73.h"
#include "levels/level_75.h"
#include "levels/level_76.h"
#include "levels/level_77.h"
#include "levels/level_78.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace levels_61_78_scenes_test {

using engine::BodyType;

/// A body that waits in place until the script releases it.
void ExpectHeld(const engine::Handle<engine::RigidBody2D>& rb) {
  // The fatal check returns from this helper only, which is enough to keep an empty handle from
  // being dereferenced on the next line; a calling lambda carries on after it.
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->bodyType, BodyType::Kinematic) << rb->gameObject()->name;
}

// One row per level, run by the parameterized test below. `references` receives the base Level, so
// a row that needs fields of its own class casts down first; rows typed plain "Level" check only
// base fields such as listLevelTrigger and distLimit.
struct SceneCase {
  int number;
  const char* type;  ///< the level class the scene carries
  bool isAction;
  std::function<void(Level&)> references;
};

// googletest finds this overload through the namespace of SceneCase and uses it to print the
// parameter; without it a failure would show the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << "Level_" << c.number; }

// The casts are to references, so a scene carrying another class throws std::bad_cast, and
// rbs.at(0) throws on an empty list; neither goes on with a bad object. In this table isAction is
// true exactly where the type is not the plain "Level": level 68, for example, reuses Level_8 and
// is an action level.
const SceneCase kCases[] = {
    {61, "Level_61", true, [](Level& l) { ExpectHeld(dynamic_cast<Level_61&>(l).rbs.at(0)); }},
    {62, "Level_62", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_62&>(l);
       ExpectHeld(s.rbs.at(0));
       // A fatal check, because the next line indexes element 0.
       ASSERT_EQ(s.offWins.size(), 1u);
       EXPECT_TRUE(s.offWins[0]->activeSelf());
     }},
    {63, "Level_63", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_63&>(l);
       ASSERT_TRUE(s.rb);
       // This ball is held by `simulated`, not by a kinematic body type, so ExpectHeld would be
       // the wrong check for it.
       EXPECT_FALSE(s.rb->simulated) << "the ball waits outside the simulation";
       ASSERT_EQ(s.colliders.size(), 1u);
       EXPECT_FALSE(s.colliders[0]->enabled()) << "the ghost shelf is not solid yet";
     }},
    {64, "Level", false, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 3u); }},
    {65, "Level", false, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 2u); }},
    {66, "Level", false, [](Level& l) { EXPECT_LT(l.distLimit, 25); }},
    {67, "Level", false, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 4u); }},
    {68, "Level_8", true, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 3u); }},
    {69, "Level_69", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_69&>(l);
       // All four references must be set before the lines below look through ob and ob1.
       ASSERT_TRUE(s.ob && s.parent && s.ob1 && s.water);
       EXPECT_FALSE(s.ob->activeSelf()) << "the drop template waits hidden";
       EXPECT_FALSE(s.ob1->activeSelf());
       EXPECT_FALSE(l.listLevelTrigger.empty()) << "checkpoints decide the gutter's freeze";
     }},
    {70, "Level", false, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 4u); }},
    {71, "Level", false, [](Level& l) { EXPECT_LT(l.distLimit, 25); }},
    {72, "Level", false, [](Level& l) { EXPECT_LT(l.distLimit, 25); }},
    {73, "Level_73", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_73&>(l);
       ExpectHeld(s.ob);
       ExpectHeld(s.ob1);
       EXPECT_EQ(l.listLevelTrigger.size(), 3u) << "only a brace through the stars stops them";
     }},
    {74, "Level", false, [](Level& l) { EXPECT_EQ(l.listLevelTrigger.size(), 5u); }},
    {75, "Level_75", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_75&>(l);
       ASSERT_TRUE(s.rb);
       EXPECT_FALSE(s.rb->simulated) << "the ball waits on the slide outside the simulation";
       // The type has to be Dynamic already: a kinematic body would not respond to the force once
       // it enters the simulation.
       EXPECT_EQ(s.rb->bodyType, BodyType::Dynamic);
       EXPECT_GT(s.force.x, 0) << "the push starts it down the slide";
     }},
    {76, "Level_76", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_76&>(l);
       ExpectHeld(s.rbs.at(0));
       ASSERT_EQ(s.offLoses.size(), 1u);
     }},
    {77, "Level_77", true, [](Level& l) { ExpectHeld(dynamic_cast<Level_77&>(l).rbs.at(0)); }},
    {78, "Level_78", true,
     [](Level& l) {
       auto& s = dynamic_cast<Level_78&>(l);
       ASSERT_EQ(s.rbs.size(), 3u) << "rocks from the left, the right and above";
       for (auto& rb : s.rbs) ExpectHeld(rb);
     }},
};

using Levels61To78Scene = LevelSceneTest<SceneCase>;

// The checks run from general to specific: the scene loads, its class and action flag match, the
// hint is in place, and only then do the row's own references count. A wrong class is reported by
// name at the type check before the cast in `references` throws.
TEST_P(Levels61To78Scene, CarriesItsScriptReferencesHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, c.type);
  EXPECT_EQ(level->isAction, c.isAction);
  // A fatal failure inside a helper ends just that helper, so the macro is needed to end this test
  // too. The call to `references` needs no such wrapper because nothing follows it.
  ASSERT_NO_FATAL_FAILURE(ExpectHiddenHintInPlayableScene(*level));
  c.references(*level);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Levels61To78Scene, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Each level number occurs once in kCases, so the number alone gives
                           // the unique name googletest demands.
                           return "Level_" + std::to_string(info.param.number);
                         });

// Strokes are text holding a list of [x,y] points. A level may have several rows, as 75 does, and
// their order decides the suffixes of the test names below.
const WrongIdeaCase kWrongIdeas[] = {
    {61, "[[-2.5,1.0],[1.3,-2.05]]", "a straight chute runs the ball into the post"},
    {63, "[[0.2,-0.55],[1.8,-0.95]]", "a slope under the ghost shelf is out of the ball's reach"},
    {69, "[[-2.5,0.55],[-1.55,0.35],[1.4,-0.52]]",
     "a gutter below the stars is not held and falls"},
    {70, "[[-2.3,0.0],[2.3,0.0]]", "a straight line meets only some of the spiral's stars"},
    {73, "[[-1.75,-1.77],[0.5,-0.55]]", "a brace short of the last star does not stop the walls"},
    {75, "[[0.4,0.6],[-0.2,-0.2],[-1.3,-0.8]]",
     "a ramp to the niche without the hook lets the ball fly past"},
    {75, "[[0.6,1.6],[0.6,0.2]]", "a wall that only stops the ball drops it into the lake"},
    {75, "[[0.45,0.6],[0.45,-0.5],[1.3,-0.5],[1.3,0.6]]",
     "a cup below the flight is cut off by the no-draw zone"},
    {77, "[[-1.3,-2.1],[-0.4,-1.9],[0.05,-1.75]]", "a low ramp runs the balloon into the cactus"},
    {78, "[[-1.3,-1.3],[0.0,-1.25],[1.3,-1.3]]", "a roof alone lets the side rocks roll in"},
};

// Needs no scene loading of its own, unlike the suite above: ExpectStrokeVerdict takes the level
// number.
class Levels61To78WrongIdea : public ::testing::TestWithParam<WrongIdeaCase> {};

// The hint goes first to show that the level can be won, so that the loss of the second stroke
// says something about that stroke. The hint is played again for every row, three times for level
// 75.
TEST_P(Levels61To78WrongIdea, HintWinsAndTheWrongIdeaLoses) {
  const WrongIdeaCase& c = GetParam();
  // The raw literal keeps the double quotes as part of the text, so the word arrives quoted where
  // the other call passes a list of points.
  ExpectStrokeVerdict(c.number, R"("hint")", 0.5, 6, true, "the hint path solves the level");
  ExpectStrokeVerdict(c.number, c.stroke, 0.3, 6, false, c.why);
}

// A level with several wrong ideas numbers the later ones: Level_75, Level_75_2, ...
INSTANTIATE_TEST_SUITE_P(Scenes, Levels61To78WrongIdea, ::testing::ValuesIn(kWrongIdeas),
                         [](const auto& info) {
                           // Counts the rows before this one with the same level number; each
                           // comparison adds 0 or 1. The row at index 7 is the third for level 75,
                           // finds two earlier ones and becomes Level_75_3, while the first stays
                           // Level_75. Without the suffix the names would collide, which
                           // googletest rejects.
                           int earlier = 0;
                           for (size_t i = 0; i < info.index; ++i)
                             earlier += kWrongIdeas[i].number == info.param.number;
                           std::string name = "Level_" + std::to_string(info.param.number);
                           return earlier ? name + "_" + std::to_string(earlier + 1) : name;
                         });

}  // namespace levels_61_78_scenes_test
