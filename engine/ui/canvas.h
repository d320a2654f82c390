#pragma once
// The root of a UI tree, drawn over the world, and its scaler from reference pixels to the
// screen. UI layout works in reference pixels with y down, like the screen.
#include "engine/math/vec.h"
#include "engine/render/overlay_painter.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

/// A canvas covers the whole screen; canvases draw over the world in increasing
/// sortingOrder (equal orders in the order they were enabled), as overlays of the render
/// system. A canvas below another canvas is an ordinary element of the outer one.
class Canvas : public Component, public OverlayPainter {
  ZEN_COMPONENT(Canvas)
 public:
  int sortingOrder = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Paint(Renderer& renderer) override;
  int overlayOrder() const override { return sortingOrder; }
};

/// Scales a canvas with the screen size: screen pixels per reference pixel =
/// exp(lerp(log(w / ref.x), log(h / ref.y), matchWidthOrHeight)).
class CanvasScaler : public Component {
  ZEN_COMPONENT(CanvasScaler)
 public:
  Vec2 referenceResolution{720, 1280};  ///< reference pixels
  /// 0 matches the screen width, 1 the height, in between a blend; clamped to [0, 1].
  float matchWidthOrHeight = 0;

  /// Screen pixels per reference pixel on a screen of `screen` pixels.
  float ScaleFactor(Vec2 screen) const;
};

}  // namespace engine
