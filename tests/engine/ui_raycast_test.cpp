// The UI ray cast: every raycast target under the point, topmost first, across canvases,
// with inactive objects, non-targets, non-blocking groups and clipped parts left out.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "ui_test_support.h"

namespace engine {
namespace ui_raycast_test {

using test::UiScene;

// Two canvases of 720 x 1280 (no scaler). The popup canvas comes first in the file but has
// the higher sorting order.
constexpr const char* kLayout = R"({"objects":[
  {"id":"popups","components":[{"type":"Canvas","sortingOrder":1}],"children":[
    {"id":"popup","components":[{"type":"UIRect","sizeDelta":[100,100]},{"type":"UIImage"}]}]},
  {"id":"screens","components":[{"type":"Canvas"}],"children":[
    {"id":"back","components":[{"type":"UIRect","anchorMin":[0,0],"anchorMax":[1,1],
      "sizeDelta":[0,0]},{"type":"UIImage"}]},
    {"id":"card","components":[{"type":"UIRect","sizeDelta":[300,300]},{"type":"UIImage"}],
     "children":[
       {"id":"label","components":[{"type":"UIRect","sizeDelta":[200,50]},
         {"type":"UIText","text":"Play"}]},
       {"id":"deco","components":[{"type":"UIRect","sizeDelta":[200,200]},
         {"type":"UIImage","raycastTarget":false}]},
       {"id":"hidden","active":false,"components":[{"type":"UIRect"},{"type":"UIImage"}]},
       {"id":"off","components":[{"type":"UIRect"},{"type":"UIImage","enabled":false}]},
       {"id":"glass","components":[{"type":"UIRect"},
         {"type":"CanvasGroup","blocksRaycasts":false}],
        "children":[{"id":"ghost","components":[{"type":"UIRect"},{"type":"UIImage"}]}]},
       {"id":"window","components":[{"type":"UIRect","sizeDelta":[20,20]},{"type":"UIMask"}],
        "children":[{"id":"wide","components":[{"type":"UIRect","sizeDelta":[600,20]},
          {"type":"UIImage"}]}]}]}]}]})";

std::vector<std::string> Names(const std::vector<UIHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.object ? h.object->name : "?");
  return out;
}

using Names_ = std::vector<std::string>;

TEST(UIRaycast, TopmostFirstSkippingWhatDoesNotTakeThePointer) {
  UiScene ui(720, 1280);
  ui.Load(kLayout);
  EXPECT_EQ(Names(ui.ui().Raycast({360, 640})), (Names_{"popup", "wide", "label", "card", "back"}));
  EXPECT_EQ(Names(ui.ui().Raycast({10, 10})), (Names_{"back"}));
  // The part of "wide" outside its mask is not hit.
  EXPECT_EQ(Names(ui.ui().Raycast({360 + 120, 640})), (Names_{"card", "back"}));
  EXPECT_EQ(Names(ui.ui().Raycast({-5, 640})), (Names_{}));
}

TEST(UIRaycast, FollowsSortingOrderGroupsAndActivationAtRunTime) {
  UiScene ui(720, 1280);
  ui.Load(kLayout);
  ui.Get("popups")->GetComponent<Canvas>()->sortingOrder = -1;
  ui.Get("glass")->GetComponent<CanvasGroup>()->blocksRaycasts = true;
  ui.Get("hidden")->SetActive(true);
  ui.Get("wide")->SetActive(false);
  EXPECT_EQ(Names(ui.ui().Raycast({360, 640})),
            (Names_{"ghost", "hidden", "label", "card", "back", "popup"}));
  ui.Get("screens")->SetActive(false);
  EXPECT_EQ(Names(ui.ui().Raycast({360, 640})), (Names_{"popup"}));
}

TEST(UIRaycast, ZeroScaleAndRotationChangeWhatIsHit) {
  UiScene ui(720, 1280);
  ui.Load(kLayout);
  Transform* popup = ui.Get("popup")->transform();
  popup->SetLocalScale({0, 0, 0});  // a popup button before its show animation
  EXPECT_EQ(Names(ui.ui().Raycast({360, 640}))[0], "wide");
  // A 100 x 100 square turned 45 degrees reaches 70 px from its centre along the axes.
  popup->SetLocalScale({1, 1, 1});
  popup->SetLocalRotation(45);
  EXPECT_EQ(Names(ui.ui().Raycast({360 + 65, 640}))[0], "popup");
  EXPECT_EQ(Names(ui.ui().Raycast({360 + 45, 640 + 45}))[0], "card");
}

}  // namespace ui_raycast_test
}  // namespace engine
