/*
 * Enabling a canvas adds it both to its scene's UI system and to the render system's overlays, and
 * disabling takes it out of both. Painting passes the canvas's game object back to the UI system,
 * which paints the tree. The remaining code computes the scaler's factor and registers the fields.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"  // render_system.h needs the full Camera
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace engine {

ZEN_REGISTER(Canvas, Component) { type.Field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::OnEnable() {
  if (!scene()) return;
  UISystem::Of(*scene()).AddCanvas(this);
  RenderSystem::Of(*scene()).AddOverlay(this);
}

void Canvas::OnDisable() {
  if (!scene()) return;
  UISystem::Of(*scene()).RemoveCanvas(this);
  RenderSystem::Of(*scene()).RemoveOverlay(this);
}

void Canvas::Paint(Renderer& renderer) {
  // A nested canvas is drawn as part of its root canvas.
  if (scene() && ui_layout::IsRootCanvas(*gameObject()))
    UISystem::Of(*scene()).PaintCanvas(renderer, *gameObject());
}

ZEN_REGISTER(CanvasScaler, Component) {
  type.Field("referenceResolution", &CanvasScaler::referenceResolution);
  type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFactor(Vec2 screen) const {
  // The logarithms below need positive ratios; an unset size gives the neutral scale.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  // Blending logarithms gives a weighted geometric mean. On a 1440 x 1280 screen with reference
  // 720 x 1280 the factors are 2 and 1, and a match of 0.5 gives about 1.41.
  float byWidth = std::log(screen.x / referenceResolution.x);
  float byHeight = std::log(screen.y / referenceResolution.y);
  return std::exp(Lerp(byWidth, byHeight, match));
}

ZEN_REGISTER(CanvasGroup, Component) {
  type.Field("alpha", &CanvasGroup::alpha);
  type.Field("interactable", &CanvasGroup::interactable);
  type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

ZEN_REGISTER(UIMask, Component) {}

}  // namespace engine
