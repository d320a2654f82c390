// Frames that draw exactly what is on screen are neither drawn nor presented: every kind of
// change to what is drawn presents the next frame, an unchanged frame is skipped, and what
// stays on screen is what a renderer that draws every frame shows. Screenshots and targets
// see the frame as drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "render_test_support.h"

namespace engine {
namespace render_frame_skip_test {

constexpr const char* kUi = R"({"objects":[{"id":"canvas",
  "components":[{"type":"Canvas"},{"type":"CanvasScaler"}],"children":[
    {"id":"panel","components":[{"type":"UIRect","sizeDelta":[300,200]},
      {"type":"CanvasGroup"},{"type":"UIImage","color":"#3366cc"}],"children":[
      {"id":"label","components":[{"type":"UIRect","sizeDelta":[300,80]},
        {"type":"UIText","text":"Level 5","fontSize":48,"color":"#ffffff"}]}]},
    {"id":"picture","components":[{"type":"UIRect","anchoredPosition":[0,400],
      "sizeDelta":[64,64]},{"type":"UIImage"}]}]}]})";

// A 360 x 640 headless run that draws every frame, with a camera, a square, a canvas with
// a panel, a text and a picture that shows a streaming texture, and an idle particle system.
class FrameSkip : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeOptions o;
    o.width = 360;
    o.height = 640;
    o.renderEveryFrame = true;
    runtime_ = std::make_unique<Runtime>(o);
    std::string error;
    ASSERT_TRUE(runtime_->Init(&error)) << error;
    renderer().SetSkipUnchangedFrames(true);
    Scene& scene = runtime_->scene();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = test::kGrey;
    GameObject* sq = scene.CreateObject("square");
    square_ = sq->AddComponent<ShapeRenderer>();
    square_->kind = ShapeKind::RoundedRect;
    square_->size = {1, 1};
    square_->cornerRadius = 0;
    square_->fillColor = test::kRed;
    GameObject* sparks = scene.CreateObject("sparks");
    particles_ = sparks->AddComponent<ParticleSystem>();
    particles_->playOnAwake = false;
    particles_->loop = false;
    particles_->duration = 0.1f;
    particles_->burstCount = 5;
    particles_->emissionRate = 0;
    particles_->lifetime = 0.2f;
    std::string why;
    auto roots = SceneLoader::Build(scene, nlohmann::json::parse(kUi), "ui.json", nullptr, &why);
    ASSERT_FALSE(roots.empty()) << why;
    video_ = renderer().CreateStreamingTexture(4, 4);
    ASSERT_NE(video_, nullptr);
    Frame(0x40);
    scene.Find("picture")->GetComponent<UIImage>()->SetTexture(video_);
    runtime_->RunFrame();
    runtime_->RunFrame();
  }
  Renderer& renderer() { return *runtime_->renderer(); }
  GameObject* Get(const std::string& name) { return runtime_->scene().Find(name); }
  /// Fills the streaming texture with one grey level, as a new video frame does.
  void Frame(unsigned char level) {
    std::vector<unsigned char> rgba(4 * 4 * 4, level);
    video_->Update(rgba.data(), 4 * 4);
  }
  /// Frames presented and skipped by one more frame.
  std::pair<long long, long long> Step() {
    long long p = renderer().presentedFrames(), s = renderer().skippedFrames();
    runtime_->RunFrame();
    return {renderer().presentedFrames() - p, renderer().skippedFrames() - s};
  }

  std::unique_ptr<Runtime> runtime_;
  ShapeRenderer* square_ = nullptr;
  ParticleSystem* particles_ = nullptr;
  std::shared_ptr<Texture> video_;
};

TEST_F(FrameSkip, EveryKindOfChangePresentsAndAnUnchangedFrameIsSkipped) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool presents;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a transform",
       [&] {
         square_->transform()->SetPosition({0.5f, 0, 0});
       },
       true},
      {"a colour", [&] { square_->fillColor = test::kBlue; }, true},
      {"a text", [&] { Get("label")->GetComponent<UIText>()->text = "Level 6"; }, true},
      {"a group's alpha", [&] { Get("panel")->GetComponent<CanvasGroup>()->alpha = 0.5f; }, true},
      {"a UI element's size",
       [&] {
         Get("panel")->GetComponent<UIRect>()->SetSize({310, 200});
       },
       true},
      {"a video frame", [&] { Frame(0x80); }, true},
      {"a hidden object", [&] { Get("label")->SetActive(false); }, true},
      {"particles", [&] { particles_->Play(); }, true},
      {"the window uncovered", [&] { renderer().Invalidate(); }, true},
      {"an upright picture moved by a tenth of a pixel",
       [&] {
         auto* rect = Get("picture")->GetComponent<UIRect>();
         rect->anchoredPosition.x += 0.1f / 0.5f;  // the canvas is drawn at half size
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    auto [presented, skipped] = Step();
    EXPECT_EQ(presented, c.presents ? 1 : 0);
    EXPECT_EQ(skipped, c.presents ? 0 : 1);
    // Particles live for a while; let every change settle, then nothing changes.
    for (int i = 0; i < 30; ++i) runtime_->RunFrame();
    EXPECT_EQ(Step().second, 1) << "unchanged after " << c.what;
  }
}

TEST_F(FrameSkip, WhatStaysOnScreenIsWhatAFullDrawShows) {
  // A texture belongs to its renderer: the second one draws the picture from its file.
  Get("picture")->GetComponent<UIImage>()->SetTexture(nullptr);
  Get("picture")->GetComponent<UIImage>()->sprite = "art/cloud.svg";
  square_->transform()->SetPosition({1, 1, 0});
  Get("label")->GetComponent<UIText>()->text = "Again";
  Frame(0xc0);
  runtime_->RunFrame();
  ASSERT_EQ(Step().second, 1);
  test::Pixels kept = test::Read(renderer());

  auto full = Renderer::CreateHeadless(360, 640);
  RenderSystem::Of(runtime_->scene()).Render(*full);
  test::Pixels drawn = test::Read(*full);
  EXPECT_EQ(kept.rgb, drawn.rgb);
}

TEST_F(FrameSkip, ScreenshotsAndTargetsDrawTheFrameAndItIsPresented) {
  auto path = std::filesystem::temp_directory_path() /
              ("zentrovo_skip_" + std::to_string(::getpid()) + ".png");
  runtime_->RequestScreenshot(path.string());
  auto [presented, skipped] = Step();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(skipped, 0);
  EXPECT_TRUE(runtime_->screenshotError().empty()) << runtime_->screenshotError();
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);
  // The frame after a screenshot is drawn again: what it left on screen was not recorded.
  EXPECT_EQ(Step().first, 1);
  EXPECT_EQ(Step().second, 1);

  // Drawing into a target inside a frame draws that frame as it goes.
  auto target = renderer().CreateTarget(8, 8);
  unsigned long long before = target->version();
  renderer().BeginFrame();
  renderer().Clear(test::kGreen);
  renderer().BeginTarget(target);
  renderer().Clear(test::kBlue);
  renderer().EndTarget();
  test::Pixels now = test::Read(renderer());
  EXPECT_TRUE(test::Near(now.At(10, 10), test::kGreen));
  renderer().Present();
  EXPECT_GT(target->version(), before);
}

}  // namespace render_frame_skip_test
}  // namespace engine
