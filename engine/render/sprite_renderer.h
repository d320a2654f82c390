#pragma once
// A picture on a rectangle of `size` world units centred on the object, following its
// transform. SVG pictures are rasterised at about the pixel size they are drawn at.
#include <array>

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

 private:
  // The sizes drawn in this frame and the one before, to tell a picture whose size changes
  // from frame to frame (a scale animation) from one that stands still.
  struct DrawnPixels {
    float across = 0, down = 0, pixelsPerUnit = 0;
  };
  /// Notes a draw at `now`; true when the frame before drew the picture at other sizes only.
  bool NoteDrawnSize(DrawnPixels now);
  std::array<DrawnPixels, 2> previous_{}, current_{};
  int previousCount_ = 0, currentCount_ = 0;
  long long drawnFrame_ = -2;
};

/// The raster side used for a drawn side of `pixels`: rounded up in steps of at most 1/8,
/// so that scale animations reuse a few cached rasters instead of making one per frame.
int RasterBucket(float pixels);
/// The raster side while the drawn size keeps changing: the power of two at or above
/// `bucket` (at least 16), so that a whole scale animation makes a handful of rasters.
int ResizingRasterBucket(int bucket);

}  // namespace engine
