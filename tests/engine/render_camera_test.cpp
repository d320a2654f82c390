// The orthographic camera: screen <-> world on the game's screen sizes, which camera is
// the main one, and the output size a target texture gives.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"

namespace engine {
namespace render_camera_test {

struct ScreenCase {
  int width, height;
  Vec3 camera;
  Vec2 pixel;
  Vec2 world;
};

class CameraConversion : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraConversion, ScreenAndWorldMapOntoEachOther) {
  const ScreenCase& c = GetParam();
  Screen::SetSize(c.width, c.height);
  Scene scene;
  GameObject* o = scene.CreateObject("Main Camera");
  o->transform()->SetPosition(c.camera);
  auto* cam = o->AddComponent<Camera>();

  Vec3 w = cam->ScreenToWorldPoint({c.pixel.x, c.pixel.y, 10});
  EXPECT_NEAR(w.x, c.world.x, 1e-4);
  EXPECT_NEAR(w.y, c.world.y, 1e-4);
  EXPECT_NEAR(w.z, c.camera.z + 10, 1e-5);
  Vec3 s = cam->WorldToScreenPoint({c.world.x, c.world.y, 0});
  EXPECT_NEAR(s.x, c.pixel.x, 1e-2);
  EXPECT_NEAR(s.y, c.pixel.y, 1e-2);
  EXPECT_NEAR(s.z, -c.camera.z, 1e-5);
}

// A 9:16 view is 10 units tall and 5.625 wide at orthographic size 5.
INSTANTIATE_TEST_SUITE_P(
    GameScreens, CameraConversion,
    ::testing::Values(ScreenCase{1080, 1920, {0, 0, -10}, {540, 960}, {0, 0}},
                      ScreenCase{1080, 1920, {0, 0, -10}, {0, 0}, {-2.8125f, 5}},
                      ScreenCase{1080, 1920, {0, 0, -10}, {1080, 1920}, {2.8125f, -5}},
                      ScreenCase{1080, 1920, {0, 0, -10}, {810, 480}, {1.40625f, 2.5f}},
                      ScreenCase{720, 1280, {0, 0, -10}, {0, 1280}, {-2.8125f, -5}},
                      ScreenCase{720, 1280, {0, 0, -10}, {360, 640}, {0, 0}},
                      ScreenCase{720, 1280, {0, 0, -10}, {144, 128}, {-1.6875f, 4}},
                      ScreenCase{720, 1280, {2, -1, 0}, {360, 640}, {2, -1}},
                      ScreenCase{720, 1280, {2, -1, 0}, {720, 0}, {4.8125f, 4}}));

TEST(Camera, MainIsTheActiveTaggedCameraElseTheFirstActiveOne) {
  Scene scene;
  EXPECT_EQ(Camera::main(scene), nullptr);
  auto* first = scene.CreateObject("first")->AddComponent<Camera>();
  GameObject* taggedObject = scene.CreateObject("tagged");
  taggedObject->tag = "MainCamera";
  auto* tagged = taggedObject->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(scene), tagged);
  EXPECT_EQ(Camera::main(), tagged);  // the current scene
  taggedObject->SetActive(false);
  EXPECT_EQ(Camera::main(scene), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(scene), nullptr);
}

TEST(Camera, ATargetTextureIsItsOutput) {
  Screen::SetSize(1080, 1920);
  auto r = Renderer::CreateHeadless(1080, 1920);
  Scene scene;
  auto* cam = scene.CreateObject("capture")->AddComponent<Camera>();
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_FLOAT_EQ(cam->pixelsPerUnit(), 192);
  cam->SetTargetTexture(r->CreateTarget(540, 540));
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  Vec3 corner = cam->ScreenToWorldPoint({540, 0, 0});
  EXPECT_NEAR(corner.x, 5, 1e-4);
  EXPECT_NEAR(corner.y, 5, 1e-4);
  Rect view = cam->ViewRect();
  EXPECT_NEAR(view.x, -5, 1e-4);
  EXPECT_NEAR(view.width, 10, 1e-4);
}

}  // namespace render_camera_test
}  // namespace engine
