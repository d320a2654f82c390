// Cost of the UI passes each frame on a layout the size of the game's: ten screens of
// thirty buttons with labels on one scaled canvas, 1080 x 1920, one screen or all shown.
#include <benchmark/benchmark.h>

#include "engine/render/camera.h"  // render_system.h needs the full Camera
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Builds 611 objects whatever allShown says: the canvas, 10 screens, 300 buttons and 300 labels.
// The flag changes only how many screens are active, so the two benchmark arguments compare shown
// against hidden content in the same scene.
void BuildLayout(Scene& scene, bool allShown) {
  GameObject* canvas = scene.CreateObject("canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  for (int s = 0; s < 10; ++s) {
    GameObject* screen = scene.CreateObject("Screen" + std::to_string(s), canvas->transform());
    screen->SetActive(allShown || s == 0);
    auto* r = screen->AddComponent<UIRect>();
    // Anchors at opposite corners with no extra size stretch the screen over its whole parent.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    for (int i = 0; i < 30; ++i) {
      GameObject* b = scene.CreateObject("Button" + std::to_string(i), screen->transform());
      auto* br = b->AddComponent<UIRect>();
      // Three columns 220 apart and ten rows 110 apart. The row is divided as an integer before
      // the cast, which keeps three buttons level: i = 17 gives column 2, row 5, at (220, 0).
      br->anchoredPosition = {static_cast<float>(i % 3) * 220 - 220,
                              static_cast<float>(i / 3) * 110 - 550};
      // Smaller than the grid step, which leaves gaps of 20 across and 10 down.
      br->sizeDelta = {200, 100};
      b->AddComponent<UIImage>()->cornerRadius = 20;
      b->AddComponent<UIButton>();
      GameObject* label = scene.CreateObject("Label", b->transform());
      label->AddComponent<UIRect>();
      label->AddComponent<UIText>()->text = "Level " + std::to_string(i + 1);
    }
  }
}

void BM_Raycast(benchmark::State& state) {
  // No renderer is created here, so the screen size is set by hand before the layout is built.
  Screen::SetSize(1080, 1920);
  Scene scene;
  BuildLayout(scene, state.range(0) != 0);
  UISystem& ui = UISystem::Of(scene);
  // The point is the centre of the 1080 x 1920 screen.
  for (auto _ : state) benchmark::DoNotOptimize(ui.Raycast({540, 960}));
}
// Argument 0 shows one screen, 1 shows all ten.
BENCHMARK(BM_Raycast)->Arg(0)->Arg(1);

void BM_PaintHeadless(benchmark::State& state) {
  auto renderer = Renderer::CreateHeadless(1080, 1920);
  Scene scene;
  BuildLayout(scene, state.range(0) != 0);
  for (auto _ : state) {
    RenderSystem::Of(scene).Render(*renderer);
    renderer->Present();
  }
}
BENCHMARK(BM_PaintHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
