// The shared screenshot in the whole game: a 24-bit RGB PNG of the screen's size in the
// cache directory, the branding drawn only into the picture, the share record's texts, a
// second share replacing the first picture, and captures too small to share.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/game_controller.h"
#include "engine/render/renderer.h"
#include "tests/support/game_run.h"
#include "ui/image_capturing.h"
#include "ui/ui_controller.h"

namespace screenshot_share_test {

using testing_support::GameRun;

constexpr engine::Color kInk{0x2b / 255.f, 0x2d / 255.f, 0x42 / 255.f, 1};
constexpr engine::Color kPaper{0xf4 / 255.f, 0xf1 / 255.f, 0xea / 255.f, 1};

struct Png {
  int width = 0, height = 0, bitDepth = 0, colourType = -1;
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels{nullptr, SDL_FreeSurface};

  /// RGB of pixel (x, y) from the decoded file.
  engine::Color At(int x, int y) const {
    SDL_Surface* s = pixels.get();
    const auto* p =
        static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    Uint32 v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r / 255.f, g / 255.f, b / 255.f, 1};
  }
};

/// The header fields of a PNG file (IHDR) and its decoded pixels.
Png ReadPng(const std::string& path) {
  Png png;
  std::ifstream f(path, std::ios::binary);
  unsigned char h[26] = {};
  if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return png;
  auto be32 = [&](int at) { return h[at] << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
  png.width = be32(16);
  png.height = be32(20);
  png.bitDepth = h[24];
  png.colourType = h[25];  // 2: RGB, 6: RGBA
  png.pixels.reset(IMG_Load(path.c_str()));
  return png;
}

bool Near(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
}

std::vector<nlohmann::json> Shares(const GameRun& run) {
  std::vector<nlohmann::json> out;
  for (auto& r : run.trace())
    if (r.contains("share")) out.push_back(r["share"]);
  return out;
}

/// A run on the main menu.
void StartOnMenu(GameRun& run, int width, int height) {
  run.width = width;
  run.height = height;
  run.prefs = {{"FirstOpenKey", 0}};
  ASSERT_TRUE(run.Run(0.2));
}

std::string SharedFile(const GameRun& run) { return run.dataDir + "/cache/shared img.png"; }

class ScreenshotSize : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ScreenshotSize, ShareWritesTheScreenAsRgbWithBrandingOnlyInThePicture) {
  auto [width, height] = GetParam();
  GameRun run;
  StartOnMenu(run, width, height);
  std::string file = SharedFile(run);
  EXPECT_EQ(ImageCapturing::SharedFilePath(), file);
  UIController::instance->captureCanvasObj->SetActive(true);

  GameController::instance->CapturePose2WhenWin();
  EXPECT_FALSE(std::filesystem::exists(file));  // at the end of the frame
  run.RunMore(0.05);

  Png png = ReadPng(file);
  EXPECT_EQ(png.width, width);
  EXPECT_EQ(png.height, height);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, 2);
  ASSERT_TRUE(png.pixels);
  EXPECT_TRUE(Near(png.At(4, 4), kPaper));         // the menu's background
  EXPECT_TRUE(Near(png.At(4, height - 4), kInk));  // the picture's branding band
  EXPECT_TRUE(Near(png.At(width / 2, height - 4), kInk));

  // The screen itself never shows the band.
  engine::Runtime& rt = run.session().runtime();
  rt.RenderNow();
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(rt.renderer()->ReadPixels({4, static_cast<float>(height - 5), 1, 1}, rgb, w, h));
  EXPECT_FALSE(Near({rgb[0] / 255.f, rgb[1] / 255.f, rgb[2] / 255.f, 1}, kInk));

  std::vector<nlohmann::json> shares = Shares(run);
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0], nlohmann::json({{"file", file},
                                       {"subject", "Get for free now!"},
                                       {"text", "Velmaro would be proud of you!"},
                                       {"title", "Zentrovo"}}));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotSize,
                         ::testing::Values(std::pair{1080, 1920}, std::pair{540, 960}));

TEST(Screenshot, ASecondShareReplacesThePicture) {
  GameRun run;
  StartOnMenu(run, 540, 960);
  GameController::instance->CapturePose2WhenWin();
  run.RunMore(0.05);
  EXPECT_FALSE(Near(ReadPng(SharedFile(run)).At(4, 955), kInk));

  UIController::instance->captureCanvasObj->SetActive(true);
  GameController::instance->CapturePose2WhenWin();
  run.RunMore(0.05);
  EXPECT_TRUE(Near(ReadPng(SharedFile(run)).At(4, 955), kInk));

  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(run.dataDir + "/cache"))
    files.push_back(e.path().filename().string());
  EXPECT_EQ(files, std::vector<std::string>{"shared img.png"});
  EXPECT_EQ(Shares(run).size(), 2u);
}

TEST(Screenshot, ACaptureBelow64PixelsSharesNothing) {
  GameRun run;
  StartOnMenu(run, 540, 960);
  ImageCapturing* capture = GameController::instance->imageCapturing.Get();
  ASSERT_NE(capture, nullptr);
  capture->TakeLevelScreenshot({0, 0, 63, 1000});
  capture->TakeLevelScreenshot({0, 0, 1000, 63.9f});
  run.RunMore(0.05);
  EXPECT_FALSE(std::filesystem::exists(SharedFile(run)));
  EXPECT_TRUE(Shares(run).empty());

  // 64 pixels are enough; the rectangle counts from the bottom-left corner.
  capture->TakeLevelScreenshot({0, 0, 64.7f, 100});
  run.RunMore(0.05);
  Png png = ReadPng(SharedFile(run));
  EXPECT_EQ(png.width, 64);
  EXPECT_EQ(png.height, 100);
  ASSERT_TRUE(png.pixels);
  EXPECT_FALSE(Near(png.At(4, 4), kPaper));  // the ground at the bottom of the menu
}

}  // namespace screenshot_share_test
