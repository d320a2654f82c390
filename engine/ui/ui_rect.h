#pragma once
// Placement of a UI element inside its parent's rectangle, in reference pixels with y down:
// anchors (0, 0) are the parent's top-left corner and (1, 1) its bottom-right corner.
// The object's Transform adds on top: localPosition offsets the pivot (in reference pixels,
// handy for animations), localScale and localRotation (degrees, counter-clockwise on screen)
// act about the pivot.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class UIRect : public Component {
  ZEN_COMPONENT(UIRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};  ///< fractions of the parent rectangle
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    ///< fraction of this rectangle that sits at the anchored point
  Vec2 anchoredPosition;     ///< pivot offset from the anchors' reference point
  Vec2 sizeDelta{100, 100};  ///< size minus the anchors' span

  /// This rectangle in its own space (origin at the pivot), reference pixels.
  Rect rect() const;
  Vec2 size() const;
  /// Sets sizeDelta so that the rectangle has this size with the current anchors.
  void SetSize(Vec2 size);
  /// Axis-aligned bounds on screen in pixels; empty when not under an active canvas.
  Rect ScreenBounds() const;
};

}  // namespace engine
