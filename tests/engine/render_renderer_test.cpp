// The drawing device on its own: primitives at probe pixels, PNG output, SVG and text
// rasterisation, render targets, and what happens with missing or broken files.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/renderer.h"
#include "render_test_support.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace render_renderer_test {

using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::Near;

std::filesystem::path TempDir() { return test_support::ProcessScratchDir("zentrovo_render_"); }

// Every fill path covers the same pixels: spans written into the headless screen, spans as
// rectangles into a render target, and triangles (as on a GPU renderer).
enum class Path { ScreenSpans, TargetSpans, Triangles };

// Each TEST_P body here runs once per Path value with the same probes, so an expectation that
// holds on some paths only belongs in a narrower suite such as SpanPaths.
class FillPaths : public ::testing::TestWithParam<Path> {
 protected:
  // Sets up a renderer for the current Path, lets the callback draw and returns the pixels of the
  // surface drawn on. The target is as large as the screen, so probe coordinates mean the same on
  // either.
  test::Pixels Draw(int w, int h, const std::function<void(Renderer&)>& draw) {
    renderer_ = Renderer::CreateHeadless(w, h);
    renderer_->SetFillMode(GetParam() == Path::Triangles ? FillMode::Triangles : FillMode::Spans);
    std::shared_ptr<Texture> target;
    if (GetParam() == Path::TargetSpans) {
      target = renderer_->CreateTarget(w, h);
      renderer_->BeginTarget(target);
    }
    draw(*renderer_);
    // Read while the target is still bound. After EndTarget the read would return the screen,
    // where nothing was drawn on the TargetSpans path.
    auto px = test::Read(*renderer_);
    if (target) renderer_->EndTarget();
    return px;
  }
  std::unique_ptr<Renderer> renderer_;
};

TEST_P(FillPaths, ConcavePolygonLeavesItsNotchEmpty) {
  auto px = Draw(200, 200, [](Renderer& r) {
    r.Clear(kGrey);
    // An L: the square at the top right is outside.
    std::vector<Vec2> l{{20, 20}, {100, 20}, {100, 100}, {180, 100}, {180, 180}, {20, 180}};
    // The bounding box runs from 20 to 180 both ways and the notch takes x 100 to 180, y 20 to
    // 100, so the probe at (140, 60) is inside the box but outside the outline.
    r.FillPolygon(l, kRed);
  });
  EXPECT_TRUE(Near(px.At(60, 60), kRed));
  EXPECT_TRUE(Near(px.At(140, 140), kRed));
  EXPECT_TRUE(Near(px.At(60, 140), kRed));
  EXPECT_TRUE(Near(px.At(140, 60), kGrey));  // the notch
  EXPECT_TRUE(Near(px.At(5, 5), kGrey));
}

TEST_P(FillPaths, CirclesRoundedRectsAndStrokesCoverWhatTheySay) {
  auto px = Draw(300, 300, [](Renderer& r) {
    r.Clear(kGrey);
    r.FillCircle({75, 75}, 50, kRed);
    // The top left corner arc is centred on (190, 50). The probe at (163, 23) is about 38 px from
    // there, past the radius of 30, though still inside the box.
    r.FillRoundedRect({160, 20, 120, 100}, 30, kGreen);
    std::vector<Vec2> line{{20, 200}, {280, 200}, {280, 280}};
    r.DrawPolyline(line, 20, kBlue);
    // Has to follow the red circle, as it blends with what is there: half white plus half red
    // gives {1, 0.5, 0.5}.
    r.FillCircle({75, 75}, 10, {1, 1, 1, 0.5f});  // half-transparent white blends
    // The clip keeps y 250 to 300. The next rectangle asks for the whole screen, so the grey probe
    // at (150, 240) would turn green if the clip were ignored.
    r.SetClip({0, 250, 300, 50});
    r.FillRoundedRect({0, 0, 300, 300}, 0, kGreen);  // only the clipped band
    r.SetClip({});
  });
  EXPECT_TRUE(Near(px.At(75, 35), kRed));
  EXPECT_TRUE(Near(px.At(75, 75), {1, 0.5f, 0.5f, 1}, 4));
  EXPECT_TRUE(Near(px.At(33, 33), kGrey));  // outside the circle, inside its box
  EXPECT_TRUE(Near(px.At(220, 70), kGreen));
  EXPECT_TRUE(Near(px.At(163, 23), kGrey));  // cut corner
  EXPECT_TRUE(Near(px.At(150, 205), kBlue));
  EXPECT_TRUE(Near(px.At(150, 215), kGrey));  // 20 px wide: 10 each side
  EXPECT_TRUE(Near(px.At(286, 200), kBlue));  // round join sticks out at the corner
  EXPECT_TRUE(Near(px.At(150, 240), kGrey));
  EXPECT_TRUE(Near(px.At(150, 260), kGreen));  // inside the clip
}

// Spans fill the union of a stroke's pieces (triangles blend each piece on its own).
class SpanPaths : public FillPaths {};

// Half white on black gives 0.5. Blended a second time it would be 0.75, so the probe on the join
// at (50, 50) has to match the one on a single piece at (30, 50).
TEST_P(SpanPaths, TranslucentStrokeBlendsOnceWhereItsPiecesOverlap) {
  auto px = Draw(100, 100, [](Renderer& r) {
    r.Clear(Color::Black());
    std::vector<Vec2> zigzag{{10, 50}, {50, 50}, {50, 90}};
    r.DrawPolyline(zigzag, 16, {1, 1, 1, 0.5f});
  });
  EXPECT_TRUE(Near(px.At(30, 50), kGrey, 2));
  EXPECT_TRUE(Near(px.At(50, 50), kGrey, 2));  // the join: quad, quad and disc overlap
}

// Supplies the suffix of each instance's test name. gtest needs these unique and not empty, so a
// new Path value needs its own case.
std::string PathName(const ::testing::TestParamInfo<Path>& info) {
  switch (info.param) {
    case Path::ScreenSpans:
      return "ScreenSpans";
    case Path::TargetSpans:
      return "TargetSpans";
    case Path::Triangles:
      return "Triangles";
  }
  return "";
}
INSTANTIATE_TEST_SUITE_P(Renderer, FillPaths,
                         ::testing::Values(Path::ScreenSpans, Path::TargetSpans, Path::Triangles),
                         PathName);
INSTANTIATE_TEST_SUITE_P(Renderer, SpanPaths,
                         ::testing::Values(Path::ScreenSpans, Path::TargetSpans), PathName);

TEST(Renderer, HeadlessFillsBySpans) {
  EXPECT_EQ(Renderer::CreateHeadless(10, 10)->fillMode(), FillMode::Spans);
}

// Reads the IHDR of a PNG: width, height, bit depth, colour type.
struct PngHeader {
  unsigned width = 0, height = 0, depth = 0, colourType = 0;
};
// A PNG opens with 8 signature bytes, then the first chunk's 4-byte length and 4-byte type, which
// puts the width at byte 16 and the height at byte 20. The buffer starts zeroed, so a file that
// cannot be opened yields zeros instead of an error.
PngHeader ReadPngHeader(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[26] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  // PNG integers have the high byte first: 640 is stored as 0, 0, 2, 128, or 2 * 256 + 128. The
  // cast comes before the shift so that a high byte of 128 or more does not run into an int's sign
  // bit.
  auto be = [&](int i) {
    return unsigned(b[i]) << 24 | unsigned(b[i + 1]) << 16 | unsigned(b[i + 2]) << 8 | b[i + 3];
  };
  return {be(16), be(20), b[24], b[25]};
}

TEST(Renderer, PngIsRgbWithoutAlphaAtTheOutputSize) {
  auto r = Renderer::CreateHeadless(360, 640);
  r->Clear({0.2f, 0.4f, 0.6f, 1});
  std::string file = (TempDir() / "frame.png").string();
  std::string error;
  ASSERT_TRUE(r->SavePng(file, &error)) << error;
  PngHeader h = ReadPngHeader(file);
  EXPECT_EQ(h.width, 360u);
  EXPECT_EQ(h.height, 640u);
  EXPECT_EQ(h.depth, 8u);
  EXPECT_EQ(h.colourType, 2u);  // truecolour, no alpha
  // And the pixels come back as written.
  auto tex = r->LoadImage(file);
  ASSERT_TRUE(tex);
  // Red first, so the last probe passes only if the loaded picture is really drawn over it.
  r->Clear(kRed);
  Vec2 quad[4] = {{0, 0}, {360, 0}, {360, 640}, {0, 640}};
  r->DrawTexture(*tex, quad, Color::White());
  EXPECT_TRUE(Near(test::Read(*r).At(100, 100), {0.2f, 0.4f, 0.6f, 1}, 1));
}

TEST(Renderer, PngWriteFailureIsReportedNotPretendedSuccessful) {
  auto r = Renderer::CreateHeadless(64, 64);
  std::string error;
  EXPECT_FALSE(r->SavePng("/nonexistent-dir/frame.png", &error));
  EXPECT_FALSE(error.empty());
}

TEST(Renderer, SvgIsRasterisedAtTheAskedSizeKeepingItsAspect) {
  auto r = Renderer::CreateHeadless(300, 300);
  EXPECT_EQ(r->SvgSize("art/test_halves.svg"), Vec2(64, 32));
  struct Case {
    int w, h, wantW, wantH;
  };
  // A zero side follows from the other one, and two zeros give the picture's own size. With both
  // sides given the larger scale wins: 200x50 asks for 3.125 and 1.5625 times 64x32, and 3.125
  // gives 200x100.
  for (Case c : {Case{128, 0, 128, 64}, Case{0, 100, 200, 100}, Case{200, 50, 200, 100},
                 Case{100, 100, 200, 100}, Case{0, 0, 64, 32}}) {
    auto tex = r->LoadSvg("art/test_halves.svg", c.w, c.h);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(tex->height(), c.wantH) << c.w << "x" << c.h;
  }
  // Compares the pointers. Both results are alive during the comparison, so equal addresses mean
  // one shared texture and not a reused allocation.
  EXPECT_EQ(r->LoadSvg("art/test_halves.svg", 128, 0), r->LoadSvg("art/test_halves.svg", 128, 0));

  auto tex = r->LoadSvg("art/test_halves.svg", 256, 0);
  r->Clear(kGrey);
  Vec2 quad[4] = {{20, 20}, {276, 20}, {276, 148}, {20, 148}};
  r->DrawTexture(*tex, quad, Color::White());
  auto px = test::Read(*r);
  EXPECT_TRUE(Near(px.At(80, 84), kRed));
  EXPECT_TRUE(Near(px.At(216, 84), kBlue));
  EXPECT_TRUE(Near(px.At(10, 84), kGrey));
}

TEST(Renderer, MissingAndBrokenFilesGiveOneErrorLineAndNoTexture) {
  test::ErrorLog errors;
  auto r = Renderer::CreateHeadless(64, 64);
  auto broken = TempDir() / "broken.svg";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the loads
  // below read it.
  std::ofstream(broken) << "<svg this is not";
  auto garbage = TempDir() / "garbage.png";
  std::ofstream(garbage) << "not a png at all";

  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(r->LoadSvg("art/no_such_picture.svg", 32, 32));
    EXPECT_FALSE(r->LoadImage("art/no_such_picture.png"));
    EXPECT_FALSE(r->LoadSvg(broken.string(), 32, 32));
    EXPECT_FALSE(r->LoadImage(garbage.string()));
    EXPECT_FALSE(r->RenderText("fonts/no_such_font.ttf", 20, "hello", Color::White()));
  }
  // Each load failed three times above, yet is logged once: a failure is remembered, and a picture
  // asked for in every frame does not flood the log.
  EXPECT_EQ(errors.Count("no_such_picture.svg"), 1);
  EXPECT_EQ(errors.Count("no_such_picture.png"), 1);
  EXPECT_EQ(errors.Count("broken.svg"), 1);
  EXPECT_EQ(errors.Count("garbage.png"), 1);
  EXPECT_EQ(errors.Count("no_such_font.ttf"), 1);
}

TEST(Renderer, TextRendersVisibleGlyphsAndIsCached) {
  auto r = Renderer::CreateHeadless(400, 100);
  auto tex = r->RenderText("", 40, "Level 1 \xE2\x9C\x93 \xC4\x90\xE1\xBB\x99", Color::White());
  ASSERT_TRUE(tex);
  EXPECT_GT(tex->width(), 100);
  EXPECT_GE(tex->height(), 40);
  EXPECT_EQ(tex,
            r->RenderText("", 40, "Level 1 \xE2\x9C\x93 \xC4\x90\xE1\xBB\x99", Color::White()));
  Vec2 size = r->MeasureText("", 40, "Level 1");
  EXPECT_GT(size.x, 50);
  EXPECT_GT(size.y, 30);

  r->Clear(Color::Black());
  Vec2 quad[4] = {{0, 0},
                  {float(tex->width()), 0},
                  {float(tex->width()), float(tex->height())},
                  {0, float(tex->height())}};
  r->DrawTexture(*tex, quad, kGreen);  // tinted green
  auto px = test::Read(*r);
  int lit = 0, nonGreen = 0;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      auto c = px.At(x, y);
      // A comparison adds 0 or 1. The tint multiplies white glyphs by green over black, so even
      // soft glyph edges may carry green only; any red or blue above 8 means that the tint was not
      // applied.
      lit += c[1] > 128;
      nonGreen += c[0] > 8 || c[2] > 8;
    }
  EXPECT_GT(lit, 200);
  EXPECT_EQ(nonGreen, 0);
}

TEST(Renderer, TargetsCollectDrawingAndAreReadBackAtTheirSize) {
  auto r = Renderer::CreateHeadless(100, 100);
  r->Clear(kGrey);
  auto target = r->CreateTarget(40, 30);
  ASSERT_TRUE(target);
  r->BeginTarget(target);
  EXPECT_EQ(r->targetWidth(), 40);
  r->Clear(kRed);
  r->FillCircle({20, 15}, 5, kBlue);
  auto inside = test::Read(*r);
  EXPECT_EQ(inside.width, 40);
  EXPECT_EQ(inside.height, 30);
  EXPECT_TRUE(Near(inside.At(20, 15), kBlue));
  EXPECT_TRUE(Near(inside.At(2, 2), kRed));
  r->EndTarget();
  EXPECT_EQ(r->targetWidth(), 100);
  auto screen = test::Read(*r);
  EXPECT_TRUE(Near(screen.At(20, 15), kGrey));  // the screen was not touched

  std::vector<unsigned char> part;
  int w = 0, h = 0;
  // The rectangle reaches to 110 on a 100 px screen, which leaves 10 px each way. Callers have to
  // use the returned w and h, not the size they asked for.
  ASSERT_TRUE(r->ReadPixels({90, 90, 20, 20}, part, w, h));  // clipped to the screen
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 10);
}

TEST(Renderer, TexturesMayOutliveTheirRenderer) {
  std::shared_ptr<Texture> kept;
  {
    auto r = Renderer::CreateHeadless(32, 32);
    kept = r->LoadSvg("art/test_tick.svg", 16, 16);
    ASSERT_TRUE(kept && kept->valid());
    EXPECT_EQ(Renderer::Current(), r.get());
  }
  // Holding the pointer keeps the Texture object alive but not its picture: the renderer's end
  // makes it invalid, so code that keeps textures has to check valid() before use.
  EXPECT_FALSE(kept->valid());
  EXPECT_EQ(Renderer::Current(), nullptr);
}

TEST(Renderer, WindowedRendererOpensOnTheDummyVideoDriver) {
  // SDL chooses its video driver when the video subsystem starts, so the hint has to come before
  // the window is created. The dummy driver needs no display.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  std::string error;
  auto r = Renderer::CreateWindowed(540, 960, "test", &error);
  ASSERT_TRUE(r) << error;
  EXPECT_FALSE(r->headless());
  EXPECT_EQ(r->width(), 540);
  EXPECT_EQ(r->height(), 960);
  r->Clear(kGreen);
  // Read before Present, because SDL leaves the back buffer's contents undefined after presenting.
  EXPECT_TRUE(Near(test::Read(*r).At(270, 480), kGreen));
  r->Present();
}

}  // namespace render_renderer_test
}  // namespace engine
