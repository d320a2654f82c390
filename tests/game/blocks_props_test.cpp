// Props of level scenes in a small scene: the hint dot's single pulse, the trap's move at
// 50 frames per second, the switch that flips once, the swap puzzle, the slash effect, and
// the move records read from scene data.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/handler_registry.h"
#include "level_blocks/effect_true_fall.h"
#include "level_blocks/hint_dot.h"
#include "level_blocks/hoan_doi.h"
#include "level_blocks/move_obj_attribute.h"
#include "level_blocks/move_trap.h"
#include "level_blocks/switch.h"
#include "levels/level_37.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hook_probe_level.h"

namespace blocks_props_test {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::GameFixture;

/// A component holding move records, as Switch_Level93 does.
class MoveListHolder : public engine::Component {
  ZEN_COMPONENT(MoveListHolder)
 public:
  std::vector<MoveObjAttribute> moves;
};
// Ties the "moves" key of scene data to the field, which the last test needs to build a holder
// from JSON.
ZEN_REGISTER(MoveListHolder, engine::Component) { type.Field("moves", &MoveListHolder::moves); }

// Records the dot's scale after each frame for one second and judges the shape of the whole curve.
// A second pulse, or a restart of the first, would add another rise and break one of the two
// sorted halves.
TEST(BlocksProps, HintDotPulsesOnceHoweverOftenItIsTouched) {
  GameFixture fx;
  fx.BuildLevel<HookProbeLevel>();
  auto* dot = fx.Object("dot")->AddComponent<HintDot>();
  dot->UpdateWhenCollision();
  std::vector<float> scales;
  while (fx.time() < 1.0) {
    // Eighteen recorded frames of 1/60 s make 0.3 s. The second touch has to come while the pulse
    // still runs, since that is when a restart would show.
    if (scales.size() == 18) dot->UpdateWhenCollision();  // at 0.3 s, on the way back
    fx.Frame();
    scales.push_back(dot->transform()->localScale().x);
  }
  EXPECT_TRUE(dot->pass);
  // The first of equal maxima is taken, and it belongs to both halves checked below. Equal
  // neighbours count as sorted, so the dot may rest at scale 1 once the pulse is over.
  auto peak = std::max_element(scales.begin(), scales.end());
  EXPECT_NEAR(*peak, 1.5f, 1e-4);
  EXPECT_TRUE(std::is_sorted(scales.begin(), peak + 1)) << "one rise";
  EXPECT_TRUE(std::is_sorted(peak, scales.end(), std::greater<float>())) << "one fall";
  EXPECT_FLOAT_EQ(scales.back(), 1);
}

// The fixture's step of 0.02 s gives the 50 frames per second that the expected 0.08 per frame
// depends on.
TEST(BlocksProps, TrapAtFiftyFramesPerSecondMovesFixedStepsAndStopsOnTarget) {
  GameFixture fx(0.02f);
  MoveTrap* trap = nullptr;
  auto& level = fx.BuildLevel<Level_37>([&](Level_37&, GameObject& root) {
    GameObject* target = fx.Object("target", &root);
    target->transform()->SetPosition({1, 0, 0});
    engine::RigidBody2D* rb = fx.DynamicBox("trap", {0, 0}, {0.2f, 0.2f}, "Untagged", &root);
    // A kinematic body is not pulled by gravity or pushed by contacts, so each change of x comes
    // from the trap's own movement.
    rb->bodyType = engine::BodyType::Kinematic;
    trap = rb->gameObject()->AddComponent<MoveTrap>();
    trap->rb = rb;
    trap->targetPos = target->transform();
  });
  trap->lvMe = &level;
  // These frames run before isRun is set, so a trap that ignored the level's state would already
  // have left the origin.
  fx.Frames(5);
  EXPECT_EQ(trap->rb->position(), (Vec2{0, 0})) << "still while the level does not run";
  level.isRun = true;
  std::vector<float> xs;
  for (int i = 0; i < 20; ++i) {
    fx.Frame();
    xs.push_back(trap->rb->position().x);
  }
  // The first frame only hands over the first step; from then on 0.08 per frame.
  EXPECT_EQ(xs[0], 0);
  int moving = 0;
  // With xs[0] at 0, xs[1] is 0.08 and xs[12] is 0.96. xs[13] lands on 1 with a step of 0.04,
  // which the test for less than 1 leaves out of both the step check and the count. The six frames
  // after it must hold the target.
  for (size_t i = 1; i < xs.size(); ++i) {
    float step = xs[i] - xs[i - 1];
    if (xs[i] < 1) {
      EXPECT_NEAR(step, 0.08f, 1e-4) << "frame " << i;
      ++moving;
    }
    EXPECT_LE(xs[i], 1) << "never past the target";
  }
  EXPECT_EQ(moving, 12) << "0.96 in steps of 0.08, then the last 0.04";
  EXPECT_EQ(trap->rb->position(), (Vec2{1, 0})) << "exactly on the target";
}

// Touches the switch three times: with a foreign tag, with its own tag, and with its own tag again
// after the flip. The order matters, because the first touch has to find the switch still
// unflipped.
TEST(BlocksProps, SwitchFlipsOnceOnItsOwnTag) {
  GameFixture fx;
  fx.BuildLevel<HookProbeLevel>();
  // The last argument makes the box solid and not a trigger area, so the touches arrive as
  // contacts.
  GameObject* own = fx.StaticBox("switch", {0, 0}, {1, 1}, false);
  auto* sr = own->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite("art/switch_on.svg");
  auto* sw = own->AddComponent<Switch>();
  sw->sr = sr;
  sw->disableSprite = engine::Sprite("art/switch_off.svg");
  sw->collisionTag = "box";
  GameObject* gate = fx.Object("gate");
  GameObject* glow = fx.Object("glow");
  sw->hideObjs = {gate, glow};
  // Each call adds a new body overlapping the switch's top edge and removes none, so a later touch
  // is a fresh contact. Without gravity the body does not fall, and three frames give the physics
  // time to report it.
  auto touch = [&](const char* tag) {
    fx.DynamicBox("toucher", {0, 0.7f}, {0.5f, 0.5f}, tag)->gravityScale = 0;
    fx.Frames(3);
  };
  touch("nc");
  EXPECT_FALSE(sw->isCollision) << "another tag does not flip it";
  touch("box");
  EXPECT_TRUE(sw->isCollision);
  EXPECT_EQ(sr->sprite.path, "art/switch_off.svg");
  EXPECT_FALSE(gate->activeSelf());
  EXPECT_FALSE(glow->activeSelf());
  // A later touch finds the switch flipped and changes nothing.
  gate->SetActive(true);
  sr->sprite = engine::Sprite("art/switch_on.svg");
  touch("box");
  EXPECT_TRUE(gate->activeSelf());
  EXPECT_EQ(sr->sprite.path, "art/switch_on.svg");
}

// The two distances lie on either side of the limit of 1 unit: 0.9 must swap and 1.5 must not.
struct SwapCase {
  float dropDistance;  ///< from item2's start
  bool swaps;
};

// Drags item1 through the named handlers and drops it at a chosen distance from item2. Near
// enough, the two trade places and the win check follows; too far, item1 returns to its old parent
// and place and no check is made.
TEST(BlocksProps, HoanDoiSwapsWithinOneUnitAndSendsTheItemBackOtherwise) {
  for (SwapCase c : {SwapCase{0.9f, true}, SwapCase{1.5f, false}}) {
    SCOPED_TRACE(c.dropDistance);
    GameFixture fx;
    auto& level = fx.BuildLevel<HoanDoi>([&](HoanDoi& l, GameObject& root) {
      GameObject* items = fx.Object("Items", &root);
      // The raised parent makes local and world positions differ: item2 is at (1, 0, 0) locally
      // but at (1, 0.5, 0) in the world. Mixing up the two would put an item at the wrong height.
      items->transform()->SetPosition({0, 0.5f, 0});
      l.ParentItem1 = items->transform();
      l.ParentItem = fx.Object("Dragging", &root)->transform();
      l.item1 = fx.Object("item1", items)->transform();
      l.item2 = fx.Object("item2", items)->transform();
      l.item1->SetLocalPosition({-1, 0, 0});
      l.item2->SetLocalPosition({1, 0, 0});
    });
    fx.Frame();  // start: the items' places are taken
    fx.pointer.held = true;
    // Item2 starts at x = 1, so the drop point is x = 0.1 for the distance 0.9 and x = -0.5 for
    // 1.5, both at the items' own height.
    fx.pointer.position = fx.ScreenOf({1 - c.dropDistance, 0.5f});
    fx.Frame();
    const auto& handlers = engine::HandlerRegistry::Get();
    ASSERT_TRUE(handlers.Invoke(*level.gameObject(), "DragItem1"));
    // While it is dragged the item hangs under ParentItem; the far drop below has to undo this as
    // well as the position.
    EXPECT_EQ(level.item1->parent(), level.ParentItem.Get());
    ASSERT_TRUE(handlers.Invoke(*level.gameObject(), "EndDragItem1"));
    // The two waits enclose the delay of 1 s: nothing may be logged after 0.9 s, and the check
    // must have run by 1.2 s.
    fx.Seconds(0.9);
    EXPECT_EQ(fx.LogCount("CheckWin"), 0);
    fx.Seconds(0.3);
    if (c.swaps) {
      EXPECT_EQ(level.item1->position(), (Vec3{1, 0.5f, 0}));
      EXPECT_EQ(level.item2->position(), (Vec3{-1, 0.5f, 0}));
      // Each item is also mirrored when it changes sides, so its x scale goes from 1 to -1.
      EXPECT_EQ(level.item1->localScale().x, -1);
      EXPECT_EQ(level.item2->localScale().x, -1);
      EXPECT_EQ(fx.LogCount("CheckWin"), 1) << "1 s after the swap";
      EXPECT_TRUE(level.isCheckLoseWin);
    } else {
      EXPECT_EQ(level.item1->parent(), level.ParentItem1.Get());
      EXPECT_EQ(level.item1->localPosition(), (Vec3{-1, 0, 0}));
      EXPECT_EQ(level.item2->position(), (Vec3{1, 0.5f, 0})) << "the other item stays";
      EXPECT_EQ(fx.LogCount("CheckWin"), 0);
    }
  }
}

TEST(BlocksProps, SlashFollowsOneFingerAndHidesAQuarterSecondAfterRelease) {
  GameFixture fx;
  fx.BuildLevel<HookProbeLevel>();
  auto* effect = fx.Object("touchArea")->AddComponent<Effect_TrueFall>();
  GameObject* slash = fx.Object("slash");
  slash->SetActive(false);
  effect->slash = slash;
  // The fields are pressed, held, released, position and number of touches. All but the last
  // describe a normal press, so the second finger is the only reason for Down() to show nothing.
  fx.pointer = {true, true, false, fx.ScreenOf({1, 2}), 2};
  fx.Frame();
  effect->Down();
  EXPECT_FALSE(slash->activeSelf()) << "two fingers down";
  fx.pointer.touchCount = 1;
  fx.Frame();
  effect->Down();
  EXPECT_TRUE(slash->activeSelf());
  EXPECT_EQ(slash->transform()->position().xy(), (Vec2{1, 2}));
  EXPECT_FLOAT_EQ(slash->transform()->position().z, -10 + Effect_TrueFall::kDepth);
  effect->Up();
  fx.Seconds(0.1);
  // This press comes 0.1 s after the release and the check 0.3 s after it, past the quarter
  // second. A press that restarted the delay would leave the slash visible, as only 0.2 s have
  // gone by since then.
  effect->Down();  // a new press in between does not keep it
  fx.Seconds(0.2);
  EXPECT_FALSE(slash->activeSelf());
}

// The holder comes first in the document and refers to objects listed after it, so references must
// be resolved once the objects exist, whatever their order.
TEST(BlocksProps, MoveRecordsComeFromSceneDataAndMoveTheirObject) {
  GameFixture fx;
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"id": "holder", "components": [{"type": "MoveListHolder",
      "moves": [{"obj": "#box", "target": "#spot"}]}]},
    {"id": "box", "position": [1, 1]},
    {"id": "spot", "position": [3, -2, 0.5]}]})");
  std::string error;
  auto roots = engine::SceneLoader::Build(fx.scene(), doc, "moves", nullptr, &error);
  // Roots come back in document order, which the indices below rely on: 0 is the holder, 1 the box
  // and 2 the spot.
  ASSERT_EQ(roots.size(), 3u) << error;
  auto* holder = roots[0]->GetComponent<MoveListHolder>();
  ASSERT_EQ(holder->moves.size(), 1u);
  holder->moves[0].MoveToTarget();
  // The target's z of 0.5 is taken over too, although the box was given only x and y.
  EXPECT_EQ(roots[1]->transform()->position(), (Vec3{3, -2, 0.5f}));

  // The value is a valid reference, so only the unknown key can be at fault. It must fail the
  // whole build, and the error must name the key.
  doc["objects"][0]["components"][0]["moves"][0]["where"] = "#spot";
  EXPECT_TRUE(engine::SceneLoader::Build(fx.scene(), doc, "moves", nullptr, &error).empty());
  EXPECT_NE(error.find("where"), std::string::npos) << error;
}

}  // namespace blocks_props_test
