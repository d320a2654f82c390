// How often SVG pictures are rasterised: a new picture once (its size is read, not drawn),
// a scale animation a handful of times instead of once per size, and a still picture after
// the animation exactly as a picture that never moved.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "render_test_support.h"

namespace engine {
namespace render_svg_rasters_test {

constexpr const char* kPicture = "art/tick.svg";

struct Stage {
  explicit Stage(std::unique_ptr<Renderer> r) : renderer(std::move(r)) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = test::kGrey;
    GameObject* o = scene.CreateObject("tick");
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite.path = kPicture;
    sprite->size = {1.3f, 1.3f};
  }
  test::Pixels Draw() {
    scene.clock.frameCount++;
    RenderSystem::Of(scene).Render(*renderer);
    renderer->Present();
    return test::Read(*renderer);
  }
  std::unique_ptr<Renderer> renderer;
  Scene scene;
  SpriteRenderer* sprite = nullptr;
};

TEST(SvgRasters, ANewPictureIsRasterisedOnce) {
  auto r = Renderer::CreateHeadless(64, 64);
  ASSERT_GT(r->SvgSize(kPicture).x, 0);
  EXPECT_EQ(r->svgRasterisations(), 0);
  ASSERT_NE(r->LoadSvg(kPicture, 40, 40), nullptr);
  EXPECT_EQ(r->svgRasterisations(), 1);
  r->LoadSvg(kPicture, 40, 40);
  EXPECT_EQ(r->svgRasterisations(), 1);
}

TEST(SvgRasters, AScalePopMakesAFewRastersAndEndsAsAStillPicture) {
  Stage popping(Renderer::CreateHeadless(720, 1280));
  for (int i = 0; i <= 24; ++i) {  // 0.05 to 1.2 times in 24 frames, the way a pop grows
    float s = 0.05f + 1.15f * static_cast<float>(i) / 24;
    popping.sprite->transform()->SetLocalScale({s, s, 1});
    popping.Draw();
  }
  popping.sprite->transform()->SetLocalScale({1, 1, 1});
  popping.Draw();
  test::Pixels still = popping.Draw();
  EXPECT_LE(popping.renderer->svgRasterisations(), 8);

  Stage resting(Renderer::CreateHeadless(720, 1280));
  EXPECT_EQ(resting.Draw().rgb, still.rgb);
}

}  // namespace render_svg_rasters_test
}  // namespace engine

namespace engine {
namespace render_svg_rasters_test {

TEST(SvgRasters, APictureSeenAtTwoSizesInEveryFrameStandsStill) {
  Stage twice(Renderer::CreateHeadless(720, 1280));
  for (int i = 0; i < 10; ++i) {
    twice.scene.clock.frameCount++;
    for (float s : {1.f, 0.6f}) {  // as the level and its picture in a popup
      twice.sprite->transform()->SetLocalScale({s, s, 1});
      RenderSystem::Of(twice.scene).Render(*twice.renderer);
    }
    twice.renderer->Present();
  }
  EXPECT_EQ(twice.renderer->svgRasterisations(), 2);
}

}  // namespace render_svg_rasters_test
}  // namespace engine
