/*
 * Turns a world position into a fraction of the camera's pixel size and pins both anchors of a UI
 * element there.
 */
#include "engine/ui/ui_world_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void UIWorldAnchor::Place() {
  Camera* cam = Camera::main();
  auto* rect = gameObject()->GetComponent<UIRect>();
  // Leaves the last placement; a zero size would break the division below.
  if (!cam || !rect || !target || cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0) return;
  Vec3 s = cam->WorldToScreenPoint(target->position());
  // x 480 of 1920 pixels gives 0.25.
  Vec2 fraction{s.x / cam->pixelWidth(), s.y / cam->pixelHeight()};
  rect->anchorMin = fraction;
  rect->anchorMax = fraction;
  rect->anchoredPosition = {};
}

ZEN_REGISTER(UIWorldAnchor, Component) { type.Field("target", &UIWorldAnchor::target); }

}  // namespace engine
