// A UI image showing a video: a 320 x 240 test pattern (colour bars over a scrolling
// gradient strip) drawn 1:1 through the scaler (720 x 1280 onto 360 x 640), waiting for a
// renderer, a clip of another size and a file that does not decode.
#include "engine/ui/ui_video_image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "engine/render/camera.h"  // render_system.h needs the full Camera
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_player.h"
#include "render_test_support.h"
#include "ui_test_support.h"

namespace engine {
namespace ui_video_image_test {

namespace fs = std::filesystem;
using test::Near;
using test::Pixels;

// The video's top-left corner on screen: 640 x 480 reference pixels centred on 360 x 640.
constexpr int kLeft = 20, kTop = 200;
constexpr Color kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1};
constexpr Color kBackdrop = Color::White();  // the image's own flat shape, untinted
constexpr int kStripY = 195;                 // a row of the scrolling gradient

class UIVideoImageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("zentrovo_ui_video_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    std::string cmd =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=30 -t 1 "
        "-pix_fmt yuv420p " +
        File("clip.mp4");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the ffmpeg program makes the test clip";
    std::string small =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=30 -t 1 "
        "-pix_fmt yuv420p " +
        File("small.mp4");
    ASSERT_EQ(std::system(small.c_str()), 0);
    std::mt19937 rng(11);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::ofstream(dir_ / "noise.mp4", std::ios::binary) << noise;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string File(const std::string& name) { return (dir_ / name).string(); }

  /// A canvas with one 640 x 480 image that plays `file` from the start, looping.
  void Load(const std::string& file) {
    ui_.Load(R"({"objects":[{"id":"canvas",
      "components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
        {"id":"tv","components":[{"type":"UIRect","sizeDelta":[640,480]},
          {"type":"UIImage"},
          {"type":"VideoPlayer","url":")" +
             File(file) + R"(","isLooping":true,"playOnAwake":true},
          {"type":"UIVideoImage"}]}]}]})");
    GameObject* tv = ui_.Get("tv");
    player = tv->GetComponent<VideoPlayer>();
    image = tv->GetComponent<UIImage>();
    video = tv->GetComponent<UIVideoImage>();
  }
  void Frames(int n) {
    Scene& s = ui_.scene;
    for (int i = 0; i < n; ++i) {
      s.clock.frameCount++;
      s.clock.deltaTime = 1.f / 60;
      s.clock.time += 1.0 / 60;
      s.RunStarts();
      s.RunUpdate();
      s.RunLateUpdate();
    }
  }
  Pixels Draw() {
    RenderSystem::Of(ui_.scene).Render(*renderer_);
    return test::Read(*renderer_);
  }
  /// The player's current frame at video pixel (x, y), as a colour.
  Color FramePixel(int x, int y) const {
    const uint8_t* p = &player->frame()[(static_cast<size_t>(y) * player->frameWidth() + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
  }
  /// Every 8th pixel of the gradient strip on screen matches the player's frame.
  ::testing::AssertionResult StripShowsFrame(const Pixels& px) const {
    for (int x = 0; x < 320; x += 8)
      if (auto r = Near(px.At(kLeft + x, kTop + kStripY), FramePixel(x, kStripY)); !r)
        return r << " at video x " << x;
    return ::testing::AssertionSuccess();
  }

  static inline fs::path dir_;
  test::UiScene ui_{360, 640};
  std::unique_ptr<Renderer> renderer_;
  VideoPlayer* player = nullptr;
  UIImage* image = nullptr;
  UIVideoImage* video = nullptr;
};

TEST_F(UIVideoImageTest, TheImageShowsTheFrameOfNow) {
  renderer_ = Renderer::CreateHeadless(360, 640);
  ASSERT_NE(renderer_, nullptr);
  Load("clip.mp4");
  Frames(1);
  ASSERT_NE(video->texture(), nullptr);
  EXPECT_EQ(image->texture(), video->texture());
  EXPECT_EQ(video->texture()->width(), 320);
  EXPECT_EQ(video->texture()->height(), 240);

  Pixels first = Draw();
  EXPECT_TRUE(Near(first.At(kLeft + 140, kTop + 40), kBlue, 12)) << "blue bar";
  EXPECT_TRUE(Near(first.At(kLeft + 180, kTop + 40), kYellow, 12)) << "yellow bar";
  EXPECT_TRUE(Near(first.At(kLeft - 4, kTop + 40), Color::Black())) << "outside the image";
  EXPECT_TRUE(StripShowsFrame(first));

  // Half a second on, and again after the loop back to the start: the strip has scrolled
  // and the same texture carries the new frame.
  const Texture* texture = video->texture().get();
  for (int frames : {30, 45}) {
    Frames(frames);
    Pixels now = Draw();
    EXPECT_TRUE(StripShowsFrame(now)) << "after " << frames << " more frames";
    EXPECT_NE(now.At(kLeft + 100, kTop + kStripY), first.At(kLeft + 100, kTop + kStripY));
    EXPECT_EQ(video->texture().get(), texture);
  }
  EXPECT_EQ(player->loops(), 1);

  // A clip of half the size: a texture of its size, stretched over the same image.
  player->url = File("small.mp4");
  player->Play();
  Frames(1);
  ASSERT_NE(image->texture(), nullptr);
  EXPECT_EQ(image->texture()->width(), 160);
  EXPECT_EQ(image->texture()->height(), 120);
  EXPECT_TRUE(Near(Draw().At(kLeft + 140, kTop + 40), kBlue, 12));
}

TEST_F(UIVideoImageTest, WaitsForARendererAndFollowsANewOne) {
  Load("clip.mp4");
  Frames(3);
  EXPECT_EQ(video->texture(), nullptr) << "no renderer yet";
  EXPECT_EQ(image->texture(), nullptr);
  // Stopped, the player shows no new frame: the one it holds must still come through.
  player->Stop();
  for (int round = 0; round < 2; ++round) {
    renderer_.reset();  // the second round's new renderer replaces the first
    renderer_ = Renderer::CreateHeadless(360, 640);
    ASSERT_NE(renderer_, nullptr);
    Frames(1);
    ASSERT_NE(image->texture(), nullptr) << "round " << round;
    EXPECT_TRUE(image->texture()->valid());
    Pixels px = Draw();
    EXPECT_TRUE(Near(px.At(kLeft + 140, kTop + 40), kBlue, 12)) << "round " << round;
    EXPECT_TRUE(StripShowsFrame(px)) << "round " << round;
  }
}

TEST_F(UIVideoImageTest, AFileThatDoesNotDecodeLeavesTheImageBlank) {
  renderer_ = Renderer::CreateHeadless(360, 640);
  ASSERT_NE(renderer_, nullptr);
  test::ErrorLog errors;
  Load("noise.mp4");
  Frames(10);
  EXPECT_EQ(image->texture(), nullptr);
  EXPECT_TRUE(Near(Draw().At(kLeft + 140, kTop + 40), kBackdrop));
  EXPECT_EQ(errors.lines.size(), 1u) << "the player's one line, nothing per frame";

  // A good clip, then a broken one in its place: back to the image's own colour.
  player->url = File("clip.mp4");
  player->Play();
  Frames(1);
  ASSERT_NE(image->texture(), nullptr);
  EXPECT_TRUE(Near(Draw().At(kLeft + 140, kTop + 40), kBlue, 12));
  player->url = File("noise.mp4");
  player->Play();
  Frames(10);
  EXPECT_EQ(image->texture(), nullptr);
  EXPECT_EQ(video->texture(), nullptr);
  EXPECT_TRUE(Near(Draw().At(kLeft + 140, kTop + 40), kBackdrop));
  EXPECT_EQ(errors.lines.size(), 2u);
}

}  // namespace ui_video_image_test
}  // namespace engine
