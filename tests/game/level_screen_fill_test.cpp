// A level fills the screen it is played on: on a screen narrower than 9:16 its content
// shrinks and leaves room below it, on a wider one room at the sides; the ground, the pits
// and the sea reach into that room, so no bare band of sky colour shows along the bottom
// edge, its corners included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "engine/app/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/game_run.h"

namespace level_screen_fill_test {

/// Share of the pixels of `area` that are the camera's background colour.
double BackgroundShare(engine::Renderer& r, engine::Rect area, engine::Color bg) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (!r.ReadPixels(area, rgb, w, h) || w * h == 0) return 1;
  auto near = [](unsigned char v, float c) { return std::abs(v - c * 255.f) <= 3; };
  int count = 0;
  for (int i = 0; i < w * h; ++i)
    if (near(rgb[3 * i], bg.r) && near(rgb[3 * i + 1], bg.g) && near(rgb[3 * i + 2], bg.b)) ++count;
  return static_cast<double>(count) / (w * h);
}

TEST(LevelScreenFill, GroundReachesTheEdgesOfNarrowAndWideScreens) {
  // Small screens of the shapes that matter: 1080x2400 and 1536x2048.
  const struct { int w, h; } screens[] = {{270, 600}, {384, 512}};
  for (auto s : screens) {
    testing_support::GameRun run;
    run.width = s.w;
    run.height = s.h;
    run.prefs["CurrentLevelKey"] = 3;
    ASSERT_TRUE(run.Run(0.05));
    engine::Runtime& rt = run.session().runtime();
    engine::Renderer& renderer = *rt.renderer();
    const engine::Color bg = engine::Camera::main(rt.scene())->backgroundColor;
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    const engine::Rect bottom{0, h * 0.97f, w, h * 0.03f};
    for (int n = 1; n <= 20; ++n) {
      GameController::instance->LoadLevel(n);
      run.RunMore(0.1);
      renderer.BeginFrame();
      rt.RenderNow();
      std::string where =
          std::to_string(s.w) + "x" + std::to_string(s.h) + " level " + std::to_string(n);
      EXPECT_LT(BackgroundShare(renderer, bottom, bg), 0.02) << where << ": bottom edge";
    }
  }
}

}  // namespace level_screen_fill_test
