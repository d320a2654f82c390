/*
 * Draws a scene as one camera sees it and then lets the overlay painters draw on top. Render and
 * RenderCamera both run DrawView, which clears, sorts and draws the drawables, and then
 * PaintOverlays; they differ in the camera and in what is drawn into. DrawView stores the camera
 * in rendering_, which is reset after the overlays, so painters can still ask for it.
 */
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace engine {

std::vector<Drawable*> RenderSystem::DrawOrder(const Camera& camera) {
  std::vector<Drawable*> out;
  // The scene visits components in creation order; the stable sort keeps it for ties.
  scene_.ForEachActiveComponent([&](Component& c) {
    auto* d = dynamic_cast<Drawable*>(&c);
    if (!d) return;
    int layer = d->gameObject()->layer;
    // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined, so
    // such a drawable passes for every camera. Layer 3 tests bit 1u << 3, that is 8.
    if (layer >= 0 && layer < 32 && !(camera.cullingMask & (1u << layer))) return;
    out.push_back(d);
  });
  std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

void RenderSystem::DrawView(Renderer& renderer, Camera* camera, int width, int height) {
  rendering_ = camera;
  if (!camera) {
    renderer.Clear(Color::Black());
    return;
  }
  renderer.Clear(camera->backgroundColor);
  // orthographicSize is half the view's height in world units: 1080 pixels at size 5 give 1080 /
  // 10 = 108 pixels per unit.
  float ppu = camera->orthographicSize > 0
                  ? static_cast<float>(height) / (2 * camera->orthographicSize)
                  : 1.f;
  DrawContext ctx{renderer, camera->WorldToScreen(width, height), ppu};
  std::vector<Drawable*> sorted = DrawOrder(*camera);
  // Drawing should not change the scene, but a drawable that destroys or hides another
  // must not leave a dangling pointer: check each one as it comes.
  std::vector<Handle<Drawable>> order(sorted.begin(), sorted.end());
  for (auto& h : order)
    if (Drawable* d = h.Get(); d && d->isActiveAndEnabled()) d->Draw(ctx);
}

void RenderSystem::PaintOverlays(Renderer& renderer) {
  // Entries with a destroyed owner go first, because the sort below calls into the painters. The
  // loop then walks a copy, so Paint may change overlays_ meanwhile.
  std::erase_if(overlays_, [](const Overlay& o) { return o.tracked && !o.owner; });
  std::vector<Overlay> list = overlays_;
  std::stable_sort(list.begin(), list.end(), [](const Overlay& a, const Overlay& b) {
    int oa = a.painter->overlayOrder(), ob = b.painter->overlayOrder();
    return oa != ob ? oa < ob : a.added < b.added;
  });
  for (auto& o : list) {
    // A painter may remove another (or itself) while painting.
    bool present = std::any_of(overlays_.begin(), overlays_.end(),
                               [&](const Overlay& x) { return x.painter == o.painter; });
    if (present && (!o.tracked || o.owner)) o.painter->Paint(renderer);
  }
}

void RenderSystem::Render(Renderer& renderer) {
  Screen::SetSize(renderer.width(), renderer.height());
  Camera* camera = Camera::main(scene_);
  DrawView(renderer, camera, renderer.targetWidth(), renderer.targetHeight());
  PaintOverlays(renderer);
  rendering_.Reset();
}

void RenderSystem::RenderCamera(Renderer& renderer, Camera& camera) {
  std::shared_ptr<Texture> target = camera.targetTexture();
  if (target) renderer.BeginTarget(target);
  DrawView(renderer, &camera, renderer.targetWidth(), renderer.targetHeight());
  PaintOverlays(renderer);
  if (target) renderer.EndTarget();
  rendering_.Reset();
}

Camera* RenderSystem::renderingCamera() const { return rendering_.Get(); }

void RenderSystem::AddOverlay(OverlayPainter* painter) {
  if (!painter) return;
  for (auto& o : overlays_)
    if (o.painter == painter) return;
  // A painter that is not an Object has an empty owner as well; tracked tells it from one whose
  // object is gone.
  auto* object = dynamic_cast<Object*>(painter);
  overlays_.push_back({painter, Handle<Object>(object), object != nullptr, overlaysAdded_++});
}

void RenderSystem::RemoveOverlay(OverlayPainter* painter) {
  std::erase_if(overlays_, [&](const Overlay& o) { return o.painter == painter; });
}

}  // namespace engine
