// Drawing of canvases on the headless renderer: flat and rounded shapes, group alpha, masks,
// SVG sprites and text, laid out through the scaler (720 x 1280 onto 360 x 640).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/camera.h"  // render_system.h needs the full Camera
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "render_test_support.h"
#include "ui_test_support.h"

namespace engine {
namespace ui_paint_test {

using test::Near;
using test::Pixels;

// Positions are in reference pixels with y running down, and a UIRect without anchors sits at its
// parent's centre, so check points follow from the numbers here. "faded" hangs from the top right
// corner: x from 500 to 700 and y from 20 to 220, which is 250 to 350 and 10 to 110 on screen.
// Moving an element means working out its pixels in the tests again.
constexpr const char* kLayout = R"({"objects":[{"id":"canvas",
  "components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
    {"id":"box","components":[{"type":"UIRect","sizeDelta":[200,200]},
      {"type":"UIImage","color":"#ff0000"}]},
    {"id":"rounded","components":[{"type":"UIRect","anchorMin":[0,0],"anchorMax":[0,0],
      "pivot":[0,0],"anchoredPosition":[20,20],"sizeDelta":[200,200]},
      {"type":"UIImage","color":"#00ff00","cornerRadius":60}]},
    {"id":"faded","components":[{"type":"UIRect","anchorMin":[1,0],"anchorMax":[1,0],
      "pivot":[1,0],"anchoredPosition":[-20,20],"sizeDelta":[200,200]},
      {"type":"CanvasGroup","alpha":0.5}],"children":[
      {"id":"blue","components":[{"type":"UIRect","sizeDelta":[200,200]},
        {"type":"UIImage","color":"#0000ff"}]}]},
    {"id":"window","components":[{"type":"UIRect","anchoredPosition":[0,-400],
      "sizeDelta":[100,100]},{"type":"UIMask"}],"children":[
      {"id":"spill","components":[{"type":"UIRect","sizeDelta":[600,100]},
        {"type":"UIImage","color":"#ffffff"}]}]},
    {"id":"picture","components":[{"type":"UIRect","anchoredPosition":[0,300],
      "sizeDelta":[100,100]},{"type":"UIImage"}]},
    {"id":"label","components":[{"type":"UIRect","anchoredPosition":[0,500],
      "sizeDelta":[600,100]},
      {"type":"UIText","text":"Level 5","fontSize":64,"color":"#ffffff"}]}]}]})";

class UIPaint : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests use renderer_ without
  // checking it for null.
  void SetUp() override {
    renderer_ = Renderer::CreateHeadless(360, 640);
    ASSERT_NE(renderer_, nullptr);
    // The process id in the name keeps test processes that run at the same time from overwriting
    // or removing each other's picture.
    svg_ = std::filesystem::temp_directory_path() /
           ("zentrovo_ui_paint_" + std::to_string(::getpid()) + ".svg");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it. The 10 x 10 size is what the native size test expects back.
    std::ofstream(svg_) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)"
                           R"(<rect width="10" height="10" fill="#ffff00"/></svg>)";
    ui_.Load(kLayout);
    // The path is known only at run time, so it cannot stand in the layout and is set after
    // loading.
    ui_.Get("picture")->GetComponent<UIImage>()->sprite = svg_.string();
  }
  void TearDown() override { std::filesystem::remove(svg_); }
  // Draws the scene as it stands now, so a test can change a component and call this again to see
  // the effect.
  Pixels Draw() {
    RenderSystem::Of(ui_.scene).Render(*renderer_);
    return test::Read(*renderer_);
  }

  std::unique_ptr<Renderer> renderer_;
  test::UiScene ui_{360, 640};
  std::filesystem::path svg_;
};

TEST_F(UIPaint, ShapesGroupAlphaMaskAndSprite) {
  Pixels px = Draw();
  // "box": 200 x 200 reference pixels at the centre, 100 x 100 on this screen.
  EXPECT_TRUE(Near(px.At(180, 320), test::kRed));
  // The box covers x 130 to 230 and y 270 to 370. This point is 2 px inside its top left corner,
  // which must be square, and the next one is 2 px outside its left edge.
  EXPECT_TRUE(Near(px.At(132, 272), test::kRed));
  EXPECT_TRUE(Near(px.At(128, 320), Color::Black()));
  // "rounded": (10, 10) to (110, 110) with 30 px corners.
  EXPECT_TRUE(Near(px.At(60, 60), test::kGreen));
  EXPECT_TRUE(Near(px.At(60, 12), test::kGreen)) << "edge between the corners";
  // The corner's arc has its centre at (40, 40). This point is 28 px away on both axes, about 39.6
  // px in all, and so beyond the 30 px radius.
  EXPECT_TRUE(Near(px.At(12, 12), Color::Black())) << "cut corner";
  // "faded": blue at half alpha over black.
  EXPECT_TRUE(Near(px.At(300, 60), {0, 0, 0.5f, 1}, 4));
  // "spill" is 300 px wide but only its mask's 50 x 50 shows.
  EXPECT_TRUE(Near(px.At(180, 120), Color::White()));
  // The mask shows x 155 to 205, while "spill" itself would reach from 30 to 330, so only the
  // clipping can make x = 210 black.
  EXPECT_TRUE(Near(px.At(180 + 30, 120), Color::Black()));
  // "picture": the SVG rasterised over 50 x 50.
  EXPECT_TRUE(Near(px.At(180, 470), {1, 1, 0, 1}));
}

TEST_F(UIPaint, SetNativeSizeTakesThePicturesOwnSize) {
  auto* picture = ui_.Get("picture")->GetComponent<UIImage>();
  picture->SetNativeSize();
  EXPECT_EQ(picture->gameObject()->GetComponent<UIRect>()->size(), (Vec2{10, 10}));
  test::ErrorLog errors;
  picture->sprite = "ui/missing.svg";
  picture->SetNativeSize();
  EXPECT_EQ(errors.Count("SetNativeSize on \"picture\""), 1);
  // A picture that cannot be loaded leaves the size from the earlier call in place.
  EXPECT_EQ(picture->gameObject()->GetComponent<UIRect>()->size(), (Vec2{10, 10}));
}

TEST_F(UIPaint, TextRendersCentredInItsRectangle) {
  Pixels px = Draw();
  // "label": 300 x 50 screen pixels centred on (180, 570).
  int bright = 0, minX = 360, maxX = -1, outside = 0;
  // The scan starts 25 px above the label and runs to the bottom of the screen to catch text that
  // leaves its rectangle. "picture" ends at y = 495, so it adds no bright pixels.
  for (int y = 520; y < 640; ++y)
    for (int x = 0; x < 360; ++x) {
      if (px.At(x, y)[0] < 128) continue;
      bool inside = y >= 545 && y < 595;
      if (!inside) {
        ++outside;
        continue;
      }
      ++bright;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
  // This also guards the checks below: with no bright pixel, minX and maxX would keep their
  // starting values of 360 and -1.
  EXPECT_GT(bright, 100);
  EXPECT_EQ(outside, 0);
  // Font size 64 in the layout is 32 on this screen, because the scale is 0.5.
  Vec2 size = renderer_->MeasureText("fonts/DejaVuSans.ttf", 32, "Level 5");
  EXPECT_NEAR(maxX - minX + 1, size.x, 6);
  EXPECT_NEAR((minX + maxX) / 2.0, 180, 3);
  // Hidden by its group's alpha, the text draws nothing.
  ui_.Get("label")->AddComponent<CanvasGroup>()->alpha = 0;
  px = Draw();
  for (int x = 0; x < 360; ++x) ASSERT_LT(px.At(x, 570)[0], 128) << x;
}

}  // namespace ui_paint_test
}  // namespace engine
