#pragma once
// A UI picture: a sprite (SVG or PNG, rasterised at its drawn size), a video or other
// texture, or a flat rectangle with optional rounded corners, tinted by `color`.
#include <memory>
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/colored.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class Texture;

class UIImage : public Component, public Colored {
  ZEN_COMPONENT(UIImage)
 public:
  Color color = Color::White();
  std::string sprite;      ///< asset path ("ui/button.svg"); empty draws a flat shape
  float cornerRadius = 0;  ///< reference pixels, for the flat shape
  bool raycastTarget = true;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  /// Resizes the element to the picture's own size (one reference pixel per picture
  /// pixel). An error line when there is no picture or it cannot be read.
  void SetNativeSize();

  /// Shows `texture` (a video frame, a render target) instead of the sprite; null returns
  /// to the sprite.
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  /// Notes where the picture is drawn now (its top-left corner on a target `targetHeight`
  /// pixels tall): true when that differs from where it was drawn last on such a target,
  /// i.e. the picture is moving.
  bool MovedSinceLastPaint(Vec2 corner, int targetHeight) const;

 private:
  std::shared_ptr<Texture> texture_;
  mutable Vec2 paintedAt_;
  mutable int paintedOn_ = 0;  ///< height of the target of the last paint; 0 for none
};

}  // namespace engine
