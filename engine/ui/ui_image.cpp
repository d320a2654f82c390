/*
 * Registers the picture's scene fields, notes where it was last painted and sizes the element to
 * its source. A texture set from code takes precedence over the sprite path, here as in painting.
 */
#include "engine/ui/ui_image.h"

#include "engine/log/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_sprite.h"

namespace engine {

ZEN_REGISTER(UIImage, Component) {
  type.Field("color", &UIImage::color);
  type.Field("sprite", &UIImage::sprite);
  type.Field("cornerRadius", &UIImage::cornerRadius);
  type.Field("raycastTarget", &UIImage::raycastTarget);
}

bool UIImage::MovedSinceLastPaint(Vec2 corner, int targetHeight) const {
  // Paints on other targets (a capture) neither count as a move nor forget this one.
  if (paintedOn_ != 0 && paintedOn_ != targetHeight) return false;
  // The first paint has no earlier corner to compare with, so it counts as still.
  bool moved = paintedOn_ != 0 && (corner.x != paintedAt_.x || corner.y != paintedAt_.y);
  paintedAt_ = corner;
  paintedOn_ = targetHeight;
  return moved;
}

void UIImage::SetNativeSize() {
  Vec2 size;
  if (texture_) {
    size = {static_cast<float>(texture_->width()), static_cast<float>(texture_->height())};
  } else if (!sprite.empty()) {
    if (Renderer* r = Renderer::Current()) size = ui_sprite::NativeSize(*r, sprite);
  }
  if (size.x <= 0 || size.y <= 0) {
    log::Error("SetNativeSize on \"" + gameObject()->name + "\": the size of picture \"" + sprite +
               "\" cannot be read");
    return;
  }
  // The size lives on UIRect, so an object without one gets it here; SetSize then leaves the
  // anchors alone and changes only sizeDelta.
  UIRect* rect = gameObject()->GetComponent<UIRect>();
  if (!rect) rect = gameObject()->AddComponent<UIRect>();
  rect->SetSize(size);
}

}  // namespace engine
