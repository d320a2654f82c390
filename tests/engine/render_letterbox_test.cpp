// A resized window keeps the portrait frame: it is scaled to fit and centred, points of the
// window map back into the frame, and screenshots keep the frame's size.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"

namespace engine {
namespace render_letterbox_test {

TEST(Letterbox, FitsTheFrameAndCentresIt) {
  struct Case {
    const char* name;
    int outW, outH, frameW, frameH;
    LetterboxRect expected;
  } cases[] = {
      {"same size", 540, 960, 540, 960, {0, 0, 540, 960}},
      {"landscape window: bars left and right", 1920, 1080, 540, 960, {656, 0, 608, 1080}},
      {"taller window: bars above and below", 1080, 2400, 540, 960, {0, 240, 1080, 1920}},
      {"twice the size", 1080, 1920, 540, 960, {0, 0, 1080, 1920}},
      {"minimised", 0, 0, 540, 960, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    LetterboxRect r = FitLetterbox(c.outW, c.outH, c.frameW, c.frameH);
    EXPECT_EQ(r.x, c.expected.x) << c.name;
    EXPECT_EQ(r.y, c.expected.y) << c.name;
    EXPECT_EQ(r.width, c.expected.width) << c.name;
    EXPECT_EQ(r.height, c.expected.height) << c.name;
  }
}

TEST(Letterbox, WindowPointsMapIntoTheFrame) {
  LetterboxRect box = FitLetterbox(1920, 1080, 540, 960);
  Vec2 centre = OutputToFrame(box, 540, 960, {960, 540});
  EXPECT_NEAR(centre.x, 270, 1);
  EXPECT_NEAR(centre.y, 480, 1);
  Vec2 corner = OutputToFrame(box, 540, 960, {656, 1080});
  EXPECT_NEAR(corner.x, 0, 1);
  EXPECT_NEAR(corner.y, 960, 1);
  EXPECT_LT(OutputToFrame(box, 540, 960, {100, 540}).x, 0) << "a point on the bar is outside";
}

TEST(Letterbox, AResizedWindowKeepsItsFrame) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::string error;
  auto r = Renderer::CreateWindowed(540, 960, "test", &error);
  ASSERT_TRUE(r) << error;
  SDL_SetWindowSize(r->window(), 1200, 800);
  SDL_PumpEvents();
  EXPECT_EQ(r->width(), 540) << "the game keeps laying out for the portrait frame";
  EXPECT_EQ(r->height(), 960);
  r->BeginFrame();
  r->Clear(Color{0, 1, 0, 1});
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(r->ReadPixels(rgb, w, h));
  EXPECT_EQ(w, 540) << "a screenshot is of the frame, not of the window";
  EXPECT_EQ(h, 960);
  EXPECT_EQ(rgb[(480 * 540 + 270) * 3 + 1], 255);
  r->Present();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r->sdl(), &ow, &oh);
  ASSERT_EQ(ow, 1200);
  ASSERT_EQ(oh, 800);
  Vec2 centre = r->WindowToFrame({600, 400});
  EXPECT_NEAR(centre.x, 270, 2) << "the window's centre is the frame's";
  EXPECT_NEAR(centre.y, 480, 2);
  Vec2 top = r->WindowToFrame({600, 0});
  EXPECT_NEAR(top.y, 0, 2) << "the frame fills the window's height";
}

}  // namespace render_letterbox_test
}  // namespace engine
