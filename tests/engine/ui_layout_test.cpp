// Rectangles through the hierarchy: anchors, pivots and the canvas scaler on the screens the
// game meets, with the object's own scale and rotation on top.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "ui_test_support.h"

namespace engine {
namespace ui_layout_test {

using test::UiScene;

constexpr const char* kLayout = R"({"objects":[{"id":"canvas",
  "components":[{"type":"Canvas"},{"type":"CanvasScaler"}],
  "children":[
    {"id":"panel","components":[{"type":"UIRect","anchorMin":[0,0],"anchorMax":[1,1],
      "sizeDelta":[-40,-40]}]},
    {"id":"button","components":[{"type":"UIRect","anchorMin":[0.5,1],"anchorMax":[0.5,1],
      "pivot":[0.5,1],"anchoredPosition":[0,-50],"sizeDelta":[200,100]}],
     "children":[{"id":"icon","rotation":90,"scale":2,"position":[10,0],
       "components":[{"type":"UIRect","sizeDelta":[40,20]}]}]}]}]})";

void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

TEST(UILayout, AnchorsAndScalerOnPhoneAndTabletScreens) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {720, 1280, 0, 1},
      {720, 1280, 1, 1},
      {1080, 2400, 0, 1.5f},
      {1080, 2400, 1, 1.875f},
      {1536, 2048, 0, 2.13333f},
      {1536, 2048, 1, 1.6f},
      {1536, 2048, 0.5f, 1.847521f},
  };
  for (const Case& c : cases) {
    UiScene ui(c.w, c.h);
    ui.Load(kLayout);
    std::string what =
        std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
    auto* scaler = ui.Get("canvas")->GetComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = c.match;  // changed at run time, as the game does
    float s = c.scale;
    EXPECT_NEAR(scaler->ScaleFactor({float(c.w), float(c.h)}), s, 1e-4f) << what;
    float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    ExpectRect(ui.Get("panel")->GetComponent<UIRect>()->ScreenBounds(),
               {20 * s, 20 * s, W - 40 * s, H - 40 * s}, what + " stretched panel");
    ExpectRect(ui.Get("button")->GetComponent<UIRect>()->ScreenBounds(),
               {W / 2 - 100 * s, H - 150 * s, 200 * s, 100 * s}, what + " bottom button");
    // Reference-pixel sizes do not depend on the screen; a stretched one does.
    EXPECT_EQ(ui.Get("button")->GetComponent<UIRect>()->size(), (Vec2{200, 100})) << what;
    EXPECT_NEAR(ui.Get("panel")->GetComponent<UIRect>()->size().x, W / s - 40, 0.01f) << what;
  }
}

TEST(UILayout, TransformScaleRotationAndOffsetActAboutThePivot) {
  UiScene ui(720, 1280);
  ui.Load(kLayout);
  // The icon (40 x 20) sits at the button's centre (360, 1180), 10 px to the right, turned a
  // quarter and doubled: 40 wide and 80 tall on screen.
  ExpectRect(ui.Get("icon")->GetComponent<UIRect>()->ScreenBounds(), {350, 1140, 40, 80}, "icon");
}

TEST(UILayout, SetSizeAccountsForStretchedAnchors) {
  UiScene ui(720, 1280);
  ui.Load(kLayout);
  auto* panel = ui.Get("panel")->GetComponent<UIRect>();
  panel->SetSize({300, 200});
  EXPECT_EQ(panel->sizeDelta, (Vec2{300 - 720, 200 - 1280}));
  EXPECT_EQ(panel->size(), (Vec2{300, 200}));
}

}  // namespace ui_layout_test
}  // namespace engine
