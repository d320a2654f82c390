#pragma once
// A picture on a rectangle of `size` world units centred on the object, following its
// transform. SVG pictures are rasterised at about the pixel size they are drawn at.
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer final : public Drawable {
  ZEN_COMPONENT(SpriteRenderer)

 public:
  Sprite sprite;
  /// World units before the object's scale; a side of 0 follows the picture's aspect
  /// ratio, both 0 give 100 picture pixels per unit.
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  void Draw(DrawContext& ctx) override;
  /// The size drawn, in world units before scale (zero sides resolved).
  Vec2 DrawnSize(Renderer& renderer) const;
};

/// The raster side used for a drawn side of `pixels`: rounded up in steps of at most 1/8,
/// so that scale animations reuse a few cached rasters instead of making one per frame.
int RasterBucket(float pixels);

}  // namespace engine
