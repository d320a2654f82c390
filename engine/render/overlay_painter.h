#pragma once
// Something painted over the world after every drawable (the UI canvases). Painters are
// called in increasing overlayOrder, ties in the order they were added.

namespace engine {

class Renderer;

class OverlayPainter {
 public:
  virtual ~OverlayPainter() = default;
  /// Paints in pixels of the current target (renderer.targetWidth() x targetHeight()).
  virtual void Paint(Renderer& renderer) = 0;
  virtual int overlayOrder() const { return 0; }
};

}  // namespace engine
