// A touch area kept over a world object: on every screen aspect its centre is where the
// camera shows the object, also after the object moves.
#include "engine/ui/ui_world_anchor.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace engine {
namespace ui_world_anchor_test {

using test::UiScene;

// The item starts off the view's middle, so an element that merely stayed at the canvas centre
// would miss it. The handle names its object by id, as "#item", and has a UIImage so that it is
// drawn and can be hit by the raycast below.
constexpr const char* kLayout = R"({"objects":[
  {"id":"cam","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera"}]},
  {"id":"item","position":[1.5,-2,0]},
  {"id":"canvas","components":[{"type":"Canvas"},{"type":"CanvasScaler","matchWidthOrHeight":1}],
   "children":[{"id":"handle","components":[{"type":"UIRect","sizeDelta":[120,120]},
     {"type":"UIImage"},{"type":"UIWorldAnchor","target":"#item"}]}]}]})";

TEST(UIWorldAnchor, KeepsTheElementCentredOnItsWorldObjectOnEveryAspect) {
  // Width over height runs from 0.45 (1080 x 2400) through 0.5625 to 0.75 (1536 x 2048), so a
  // scale that is right for just one shape shows up as an offset.
  for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1080, 2400}, std::pair{1536, 2048}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    UiScene ui(w, h);
    ui.Load(kLayout);
    ui.Frame();
    Camera* cam = Camera::main(ui.scene);
    ASSERT_NE(cam, nullptr);
    GameObject* item = ui.Get("item");
    for (Vec3 p : {Vec3{1.5f, -2, 0}, Vec3{-2, 3, 0}}) {
      item->transform()->SetPosition(p);
      // Frame() runs no late update, so this is the one pass between moving the item and measuring
      // the handle.
      ui.scene.RunLateUpdate();
      Vec2 want = cam->WorldToScreenPoint(p).xy();
      Vec2 got = ui.Centre("handle");
      EXPECT_NEAR(got.x, want.x, 0.5f);
      EXPECT_NEAR(got.y, want.y, 0.5f);
    }
    // The loop left the item at its second place, (-2, 3, 0), so the touch is tried there and not
    // where the layout first put it.
    ASSERT_FALSE(ui.ui().Raycast(cam->WorldToScreenPoint({-2, 3, 0}).xy()).empty())
        << "the element takes touches where the object is";
  }
}

}  // namespace ui_world_anchor_test
}  // namespace engine
