#pragma once
// What the UI delivers to components under the pointer. A component takes part by also
// deriving from one of these interfaces; every such component on the receiving object gets
// the call.
#include "engine/math/vec.h"

namespace engine {

/// One pointer event, in screen pixels.
struct UIPointerEvent {
  Vec2 position;       ///< where the pointer is now
  Vec2 pressPosition;  ///< where it went down
  Vec2 delta;          ///< movement since the previous event of this press
};

/// Press and release. The receiver is the nearest object, from the topmost hit upwards, that
/// carries a press handler.
class UIPressHandler {
 public:
  virtual ~UIPressHandler() = default;
  virtual void OnPointerDown(const UIPointerEvent&) {}
  virtual void OnPointerUp(const UIPointerEvent&) {}
  /// Released over the same receiver without a drag in between.
  virtual void OnPointerClick(const UIPointerEvent&) {}
};

/// Dragging. The receiver is found like the press receiver, among drag handlers; once a drag
/// begins the press no longer counts as a click.
class UIDragHandler {
 public:
  virtual ~UIDragHandler() = default;
  /// False lets the drag go to a drag handler further up.
  virtual bool WantsDrag() const { return true; }
  /// At the press, before any drag (a scroll list stops its fling here).
  virtual void OnInitializeDrag(const UIPointerEvent&) {}
  virtual void OnBeginDrag(const UIPointerEvent&) {}
  virtual void OnDrag(const UIPointerEvent&) {}
  virtual void OnEndDrag(const UIPointerEvent&) {}
};

}  // namespace engine
