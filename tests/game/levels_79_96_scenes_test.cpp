// The scene files of levels 79 to 96 carry what their scripts and components expect (the
// class named in each scene, the references, the hint in the hidden Hints container, poses
// and tick), and the wrong ideas those scenes are built against lose.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "level_blocks/collider.h"
#include "level_blocks/hoan_doi.h"
#include "level_blocks/level_trigger_win.h"
#include "levels/level86_collider.h"
#include "levels/level86_move_obj.h"
#include "levels/level_16.h"
#include "levels/level_61.h"
#include "levels/level_78.h"
#include "levels/level_80.h"
#include "levels/level_83.h"
#include "levels/level_89.h"
#include "levels/level_92.h"
#include "levels/switch_level93.h"
#include "tests/game/level_scene_checks.h"
#include "tests/support/game_fixture.h"
#include "tests/support/game_run.h"

namespace levels_79_96_scenes_test {

// Runs two parameterized suites over the shipped scenes of levels 79 to 96. The first loads a
// scene by its number, compares the class name of its level, runs the shared check of the hidden
// hint, and only then passes the level to the row's own function, which casts it to the concrete
// class and inspects its references. The second suite plays one mistaken stroke per row in the
// real scene and expects a loss. The two tables share nothing but the level numbers, so a changed
// scene may need new rows in both.
struct SceneCase {
  int number;
  const char* type;  ///< the level class the scene carries
  std::function<void(Level&)> references;
};

// GoogleTest finds this function by argument-dependent lookup and prints a failing row as, for
// example, Level_79. Without it the parameter would be shown as raw bytes, because the struct has
// no stream operator.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << "Level_" << c.number; }

// Used by rows that need nothing beyond the common checks. The test calls the row's function
// without looking whether it is set, and calling an empty std::function throws, so a row must name
// this one instead of leaving the field out.
void None(Level&) {}

/// Level 80's seesaw turns about a pin, and the bird it lifts is the body the nest waits for
/// and the one hidden when the win pose puts it in the nest.
void ExpectPinnedSeesawAndBird(Level& l) {
  // The reference form of dynamic_cast throws std::bad_cast when the scene carries another class.
  // The test compares the class name with a non-fatal check first, so a mismatch is reported by
  // name before this cast fails.
  auto& s = dynamic_cast<Level_80&>(l);
  EXPECT_TRUE(s.isAction) << "the stroke must fall as a weight";
  engine::Transform* seesaw = l.transform()->Find("Content/Seesaw");
  ASSERT_NE(seesaw, nullptr);
  auto* rb = seesaw->gameObject()->GetComponent<engine::RigidBody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType, engine::BodyType::Dynamic);
  // With both position axes frozen and rotation left free, a Dynamic body can only turn where it
  // stands. That is how the pin is made, without a separate joint object being checked here.
  EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY && !rb->freezeRotation);
  // The size check is fatal because element 0 is read right after it; an empty list must end the
  // function here.
  ASSERT_EQ(s.offWins.size(), 1u);
  ASSERT_TRUE(s.offWins[0]);
  EXPECT_EQ(s.offWins[0]->tag, "nc");
  EXPECT_NE(s.offWins[0]->GetComponent<engine::RigidBody2D>(), nullptr);
}

/// The lever of levels 93 and 96 puts the stowed bridge over the pit, once.
void ExpectLever(Level& l) {
  // The transform is looked up once for the test and once for its object, so a scene without the
  // lever gives a null pointer that the next assertion reports, instead of a dereference of null.
  engine::GameObject* lever = l.transform()->Find("Content/Lever")
                                  ? l.transform()->Find("Content/Lever")->gameObject()
                                  : nullptr;
  ASSERT_NE(lever, nullptr);
  auto* sw = lever->GetComponent<Switch_Level93>();
  ASSERT_NE(sw, nullptr);
  // The switch answers only to bodies with this tag. With another value in the scene, a box could
  // land on the lever and the bridge would stay stowed.
  EXPECT_EQ(sw->collisionTag, "box");
  ASSERT_EQ(sw->moveObjs.size(), 1u);
  // An entry pairs the object to move with the transform whose position it takes, so both halves
  // must be set for the bridge to have somewhere to go.
  EXPECT_TRUE(sw->moveObjs[0].obj && sw->moveObjs[0].target);
  EXPECT_EQ(l.listLevelTrigger.size(), 1u) << "the freeze check waits for the lever";
}

/// The seesaw of level 88: the plank and both riders stay still until the stroke is released,
/// and the plank counts as a character, so its end touching the spikes loses.
void ExpectSeesaw(Level& l) {
  auto& s = dynamic_cast<Level_78&>(l);
  ASSERT_EQ(s.rbs.size(), 3u);
  for (const auto& rb : s.rbs) {
    ASSERT_TRUE(rb);
    // A Kinematic body ignores gravity and contact forces, so neither the riders' weight nor the
    // half-drawn stroke can tip the plank early. A body stored as Dynamic would start to move as
    // soon as the scene runs.
    EXPECT_EQ(rb->bodyType, engine::BodyType::Kinematic) << rb->gameObject()->name;
    EXPECT_EQ(rb->gameObject()->tag, "nc") << rb->gameObject()->name;
  }
  EXPECT_TRUE(s.isAction);
  EXPECT_GT(s.timeFreeAll, 2.5f) << "a frozen stroke would hold the plank up by itself";
}

/// The catapult of level 95 turns about its fixed hub only once the stroke is released, the drawn
/// weight keeps falling until the time-out has decided, and the flung ball is the character
/// that the goal behind the fence waits for.
void ExpectCatapult(Level& l) {
  auto& s = dynamic_cast<Level_83&>(l);
  engine::Transform* seesaw = l.transform()->Find("Content/L6_95_Seesaw");
  ASSERT_NE(seesaw, nullptr);
  auto* rb = seesaw->gameObject()->GetComponent<engine::RigidBody2D>();
  ASSERT_NE(rb, nullptr);
  // Level_83 turns the bodies listed in rbs Dynamic in LevelAction. The catapult therefore has to
  // be stored as Kinematic and also be listed there, which the check of rbs[0] below confirms;
  // with only one of the two it would either move too early or never be released.
  EXPECT_EQ(rb->bodyType, engine::BodyType::Kinematic) << "still while the player draws";
  EXPECT_TRUE(rb->freezePositionX && rb->freezePositionY) << "turns about its hub";
  EXPECT_FALSE(rb->freezeRotation);
  // The order inside rbs is part of this check: the catapult comes first and the ball second.
  // Swapping them in the scene fails the comparisons below.
  ASSERT_EQ(s.rbs.size(), 2u);
  EXPECT_EQ(s.rbs[0].Get(), rb);
  ASSERT_TRUE(s.rbs[1]);
  EXPECT_EQ(s.rbs[1]->gameObject()->tag, "nc");
  EXPECT_GE(l.timeFreeAll, 3.f) << "a weight frozen before the 3 s time-out throws nothing";
}

// The number builds the scene path, while the class name is independent of it, because several
// levels reuse the script of another: level 95 runs on Level_83 and level 88 on Level_78. The name
// must be the registered one, and the row's function must cast to that same class.
const SceneCase kCases[] = {
    {79, "Level_79", None},
    {80, "Level_80", ExpectPinnedSeesawAndBird},
    {81, "HoanDoi",
     [](Level& l) {
       auto& s = dynamic_cast<HoanDoi&>(l);
       ASSERT_TRUE(s.item1 && s.item2 && s.ParentItem && s.ParentItem1);
       EXPECT_FALSE(s.lineParent->gameObject()->activeSelf()) << "strokes stay out of the swap";
     }},
    {82, "Level_100", None},
    {83, "Level_83", None},
    {84, "Level", None},
    {85, "Level_61",
     [](Level& l) {
       auto& s = dynamic_cast<Level_61&>(l);
       // This stops the function on a short list, since rbs[1] is read after the loop. The
       // position in the list matters too: the chick has to be the second entry.
       ASSERT_EQ(s.rbs.size(), 3u) << "the plank, the chick and the rock";
       for (auto& rb : s.rbs) {
         ASSERT_TRUE(rb);
         EXPECT_EQ(rb->bodyType, engine::BodyType::Kinematic)
             << rb->gameObject()->name << " hangs still until the release";
       }
       EXPECT_EQ(s.rbs[1]->gameObject()->tag, "nc") << "the chick is what the nest waits for";
       engine::Transform* goal = l.transform()->Find("Content/Goal");
       ASSERT_NE(goal, nullptr);
       EXPECT_NE(goal->gameObject()->GetComponent<LevelTriggerWin>(), nullptr);
     }},
    {86, "Level_83",
     [](Level& l) {
       // This component lifts a body with the matching tag to the height of its target. Without
       // it, a ball that reaches the opening would simply stay with the physics.
       EXPECT_NE(
           l.transform()->Find("Content/PipeMouth")->gameObject()->GetComponent<Level86Collider>(),
           nullptr);
       auto* mover = l.transform()
                         ->Find("Content/MovingSpikes")
                         ->gameObject()
                         ->GetComponent<Level86MoveObj>();
       ASSERT_NE(mover, nullptr);
       // The mover drives rb back and forth between left and right, so all three references are
       // needed before it can take a step.
       EXPECT_TRUE(mover->rb && mover->left && mover->right);
       EXPECT_EQ(mover->rb->bodyType, engine::BodyType::Kinematic);
     }},
    {87, "Level_3", None},
    {88, "Level_78", ExpectSeesaw},
    {89, "Level_89",
     [](Level& l) {
       auto& s = dynamic_cast<Level_89&>(l);
       ASSERT_TRUE(s.rbTrolley && s.trolleyTargetPos);
       // The script carries the trolley to the target position after a win. Kinematic keeps
       // gravity and the falling stroke from shifting it before that.
       EXPECT_EQ(s.rbTrolley->bodyType, engine::BodyType::Kinematic);
     }},
    {90, "Level", None},
    {91, "Level_16",
     [](Level& l) {
       auto& s = dynamic_cast<Level_16&>(l);
       ASSERT_TRUE(s.obj && s.obj1);
       engine::GameObject* crate = s.obj->gameObject();
       EXPECT_EQ(crate->name, "Crate");
       EXPECT_EQ(crate->GetComponent<engine::RigidBody2D>()->bodyType, engine::BodyType::Kinematic)
           << "the crate hangs from the rail until it meets the stroke";
       EXPECT_NE(crate->GetComponent<Collider>(), nullptr) << "the stroke's touch lets it go";
       // Both sides are transforms, and the hook must be a direct child of the crate. A child
       // transform follows its parent, so the script needs no second movement for the hook.
       EXPECT_EQ(s.obj1->parent(), s.obj.Get()) << "the hook goes with the crate";
       // A moved but unsimulated crate meets no sensor that is not simulated itself.
       auto* railEnd = l.transform()->Find("Content/RailEnd");
       ASSERT_NE(railEnd, nullptr);
       EXPECT_EQ(railEnd->gameObject()->GetComponent<engine::RigidBody2D>()->bodyType,
                 engine::BodyType::Dynamic);
     }},
    {92, "Level_92",
     [](Level& l) {
       auto& s = dynamic_cast<Level_92&>(l);
       EXPECT_EQ(s.lvMe.Get(), &s) << "the script drives its own piston";
       ASSERT_TRUE(s.rb && s.targetPos);
     }},
    {93, "Level_9", ExpectLever},
    {94, "Level", None},
    {95, "Level_83", ExpectCatapult},
    {96, "Level_9", ExpectLever},
};

using Levels79To96Scene = LevelSceneTest<SceneCase>;

TEST_P(Levels79To96Scene, CarriesItsClassReferencesHintPosesAndTick) {
  const SceneCase& c = GetParam();
  Level* level = Load();
  // A null level has to end the test here, since every later line dereferences it.
  ASSERT_NE(level, nullptr) << "Levels/Level_" << c.number << " must load with one Level root";
  EXPECT_EQ(level->Type().name, c.type);
  // A fatal assertion inside a called function returns only from that function. This wrapper
  // carries the stop over to the test, so the references are not inspected in a scene that already
  // failed the common check.
  ASSERT_NO_FATAL_FAILURE(ExpectHiddenHintInPlayableScene(*level));
  c.references(*level);
}

// The generator turns number 79 into Level79, which lets one level be chosen with a test filter.
// GoogleTest requires these names to be unique, so a level number may appear only once in the
// table.
INSTANTIATE_TEST_SUITE_P(Scenes, Levels79To96Scene, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.number);
                         });

// A row holds the level, the stroke as a JSON list of points and the reason it must lose. Level 79
// shows why one level needs several rows: its first stroke is about 12.0 units long and misses a
// lamp, while the second reaches all four but measures about 12.95. Long strokes are split into
// adjacent literals that the compiler joins, so the comma between two points has to stay inside
// the quotes.
const WrongIdeaCase kWrongIdeas[] = {
    {79, "[[-2.4,2.0],[-2.0,-2.0],[2.0,-2.0],[2.0,2.0]]", "three lamps of four"},
    {79, "[[-2.4,2.0],[-0.75,0.0],[-2.0,-2.0],[2.0,-2.0],[2.0,2.0]]",
     "all four, over the wire's length"},
    {80, "[[1.05,-2.2],[1.7,-2.2]]", "one line in the bucket is far too light"},
    {80, "[[1.05,-1.75],[1.7,-1.75],[1.05,-2.05],[1.7,-2.05],[1.05,-2.35]]",
     "a few rows in the bucket still weigh less than the bird"},
    {80,
     "[[0.35,-1.65],[0.62,-1.7],[0.35,-1.75],[0.62,-1.8],[0.35,-1.85],[0.62,-1.9],[0.35,-1.95],"
     "[0.62,-2.0],[0.35,-2.05],[0.62,-2.1],[0.35,-2.15],[0.62,-2.2]]",
     "the same weight by the pin, outside the bucket, has too short a lever"},
    {80, "[[-2.3,-1.0],[-1.5,-1.0],[-2.3,-1.2],[-1.5,-1.2],[-2.3,-1.4],[-1.5,-1.4],[-2.3,-1.6]]",
     "a weight dropped on the bird's own end holds it down"},
    {81, "[[-1.9,-2.6],[0.0,0.9],[0.4,-2.6]]", "a drop 1.5 units from the other house"},
    {83, "[[-2.6,1.9],[2.4,-1.9]]", "the straight ramp meets the wall"},
    {85, "[[-1.3,-2.4],[1.9,-2.4]]", "a shelf under the whole plank gives it no pivot"},
    {85, "[[-1.5,-2.88],[0.0,-2.4]]", "a pivot near the chick: the rock cannot fling it that high"},
    {85, "[[1.2,-2.3],[1.2,-2.9]]", "a pivot under the rock: the plank hardly tips"},
    {86, "[[-0.9,1.9],[1.9,0.1]]", "the ramp the other way leads onto the moving spikes"},
    {86, "[[-2.2,-3.6],[-1.6,0.2],[0,1.4],[1.6,0.2],[2.2,-3.6]]",
     "a roof under the drop throws the ball at the pipe's cap, not into its opening"},
    {86, "[[0.15,2.45],[-0.9,1.3],[-2.15,0.2]]",
     "a ramp above the opening drops the ball on the cap"},
    {88, "[[1.75,-1.22],[2.4,-1.22],[2.4,-1.1],[1.75,-1.1],[1.75,-0.98],[2.4,-0.98]]",
     "too little weight at the light end: the bear's side goes down"},
    {88,
     "[[0.1,-1.22],[0.8,-1.22],[0.8,-1.1],[0.1,-1.1],[0.1,-0.98],[0.8,-0.98],[0.8,-0.86],"
     "[0.1,-0.86],[0.1,-0.74],[0.8,-0.74],[0.8,-0.62],[0.1,-0.62],[0.1,-0.5],[0.8,-0.5]]",
     "the weight of the hint, but near the middle"},
    {88,
     "[[1.75,1.0],[2.4,1.0],[2.4,1.12],[1.75,1.12],[1.75,1.24],[2.4,1.24],[2.4,1.36],"
     "[1.75,1.36],[1.75,1.48],[2.4,1.48],[2.4,1.6],[1.75,1.6],[1.75,1.72],[2.4,1.72]]",
     "the weight drawn high above the light end lands too late and too hard"},
    {88, "[[2.2,-1.36],[2.2,-0.3]]", "a post on the light end, far too light to balance the bear"},
    {89, "[[-1.3,2.3],[-1.3,1.25]]", "dropped beside the gap onto the spikes"},
    {89, "[[-0.55,2.3],[-0.55,1.25]]", "an upright line lands on the post and stays standing"},
    {89, "[[-0.6,2.2],[-0.6,-4.2]]", "a line drawn on down is cut at the no-draw zone and stands"},
    {89, "[[-0.497,2.48],[-0.682,1.15]]", "leaning toward the cart but too short to reach its rim"},
    {89, "[[-0.68,3.05],[-0.42,1.15]]", "long enough but leaning away from the cart"},
    {91, "[[-0.35,1.1],[-0.35,-1.5]]", "a wall over the boat's middle stops the crate short"},
    {91, "[[-1.2,0.58],[0.2,0.58]]", "stopped too early, the crate drops into the sea"},
    {91, "[[0.6,0.58],[2.0,0.58]]", "stopped too late, the crate drops past the hold"},
    {91, "[[-0.7,-1.2],[-0.6,-1.9],[0.1,-1.9],[0.2,-1.2]]",
     "a cup in the boat stops nothing: the crate runs off the rail"},
    {92, "[[-0.95,-1.5],[0.75,-1.5]]", "a bridge down in the pit"},
    {92, "[[-0.6,-0.96],[1.15,-0.96]]", "a bridge short of the left edge drops the ball in"},
    {93, "[[-0.8,-2.45],[1.0,-2.45]]", "no lever, a bridge alone cannot be drawn over the pit"},
    {95, "[[1.1,-0.9],[1.167,-1.6],[1.233,-0.9],[1.3,-1.6]]",
     "a light load in the hopper throws the ball into the fence"},
    {95, "[[-1.1,-1.4],[-1.0,-2.0],[-0.9,-1.4],[-0.8,-2.0],[-0.7,-1.4],[-0.6,-2.0],[-0.5,-1.4]]",
     "the load on the ball's end only presses it down"},
    {95, "[[-1.5,-2.2],[0.5,0.0]]", "a ramp for the ball falls like any other stroke"},
    {96, "[[1.85,2.75],[1.85,1.0],[1.85,0.5]]", "through the keyhole but not onto the lever"},
};

class Levels79To96WrongIdea : public ::testing::TestWithParam<WrongIdeaCase> {};

TEST_P(Levels79To96WrongIdea, LosesWhereTheHintWins) {
  const WrongIdeaCase& c = GetParam();
  // The false is the expected verdict, a loss. The two numbers before it are the same for all
  // rows, so the rows differ only in level and stroke.
  ExpectStrokeVerdict(c.number, c.stroke, 0.6, 7, false, c.why);
}

// No name generator is given, so GoogleTest numbers the rows. Names built from the level number
// would collide, since level 80 alone has several rows.
INSTANTIATE_TEST_SUITE_P(Scenes, Levels79To96WrongIdea, ::testing::ValuesIn(kWrongIdeas));

}  // namespace levels_79_96_scenes_test
