// One headless frame of a busy scene at 720 x 1280: 100 shapes, 10 sprites and 10 texts
// through the main camera (goal: 4 ms or less, median).
#include <benchmark/benchmark.h>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

void BuildScene(Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = Color::FromHex("#e8eef5");

  // A fixed grid with varied kinds and sizes, like a level's props.
  for (int i = 0; i < 100; ++i) {
    GameObject* o = scene.CreateObject("shape");
    // Ten columns by ten rows: the integer division i / 10 picks the row. For i = 37 that is
    // column 7, row 3, at (1.35, -1.65).
    o->transform()->SetPosition({-2.5f + (i % 10) * 0.55f, -4.5f + (i / 10) * 0.95f, 0});
    // The product is taken before the remainder, so i = 6 gives 102 % 90 = 12 degrees.
    o->transform()->SetLocalRotation(static_cast<float>(i * 17 % 90));
    auto* s = o->AddComponent<ShapeRenderer>();
    // Red runs from 0.2 to 0.8 and blue from 0.9 down to 0.3, so the channels stay within 0 to 1.
    s->fillColor = {0.2f + (i % 5) * 0.15f, 0.4f, 0.9f - (i % 7) * 0.1f, 1};
    s->outlineColor = Color::Black();
    s->outlineWidth = i % 3 == 0 ? 0.03f : 0;
    // The order uses the same i % 4 as the kind below, so shapes of one kind share one order:
    // circles 0, polygons 3.
    s->sortingOrder = i % 4;
    switch (i % 4) {
      case 0:
        s->kind = ShapeKind::Circle;
        s->radius = 0.25f;
        break;
      case 1:
        s->kind = ShapeKind::RoundedRect;
        s->size = {0.5f, 0.4f};
        s->cornerRadius = 0.08f;
        break;
      case 2:
        s->kind = ShapeKind::Capsule;
        s->size = {0.2f, 0.6f};
        break;
      default:
        s->kind = ShapeKind::Polygon;  // a concave arrow
        // The last point lies to the right of the line x = -0.25 between the first and third
        // points, which cuts the notch.
        s->points = {{-0.25f, -0.25f}, {0.3f, 0}, {-0.25f, 0.25f}, {-0.1f, 0}};
    }
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* o = scene.CreateObject("sprite");
    o->transform()->SetPosition({-2.2f + (i % 5) * 1.1f, 2.2f + (i / 5) * 1.2f, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sprite = Sprite(i % 2 ? "art/test_tick.svg" : "art/test_halves.svg");
    // Odd sprites are square and even ones half as high, in step with the file chosen above.
    s->size = {0.9f, i % 2 ? 0.9f : 0.45f};
    s->sortingLayer = 1;
  }
  for (int i = 0; i < 10; ++i) {
    GameObject* o = scene.CreateObject("text");
    // Two columns at x = -1.4 and 1.4, staggered because y rises with every text: i = 3 lands at
    // (1.4, -1.5).
    o->transform()->SetPosition({-1.4f + (i % 2) * 2.8f, -4.2f + i * 0.9f, 0});
    auto* t = o->AddComponent<TextRenderer>();
    t->text = "Level " + std::to_string(i + 1);
    t->fontSize = 0.35f;
    t->color = Color::Black();
    t->sortingLayer = 2;
  }
}

void BM_RenderFrame720x1280(benchmark::State& state) {
  auto renderer = Renderer::CreateHeadless(720, 1280);
  Scene scene;
  BuildScene(scene);
  RenderSystem& rs = RenderSystem::Of(scene);
  rs.Render(*renderer);  // rasterise the SVGs and texts once, as the first frame does
  for (auto _ : state) {
    rs.Render(*renderer);
    renderer->Present();
  }
}
// The printed median is taken over the averages of the five repetitions, not over single frames.
BENCHMARK(BM_RenderFrame720x1280)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
