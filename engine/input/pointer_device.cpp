/*
 * Queues raw pointer events and folds them into one state per frame. Moves collapse into the
 * latest position, while at most one press or release is taken; the next such change ends the
 * loop.
 */
#include "engine/input/pointer_device.h"

namespace engine {

void PointerDevice::Push(Kind kind, Vec2 screenPosition) {
  queue_.push_back({kind, screenPosition});
}

PointerState PointerDevice::NextFrame() {
  PointerState s;
  bool changed = false;
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Kind::Press) {
      if (held_) {  // a second press while held only moves
        position_ = e.position;
        queue_.pop_front();
        continue;
      }
      // The event stays queued with everything behind it, so Press, Release, Press pushed together
      // take three frames: down, up, down.
      if (changed) break;
      held_ = true;
      s.down = true;
      changed = true;
    } else if (e.kind == Kind::Release) {
      if (!held_) {
        queue_.pop_front();
        continue;
      }
      if (changed) break;
      held_ = false;
      s.up = true;
      changed = true;
    }
    position_ = e.position;
    queue_.pop_front();
  }
  s.held = held_;
  s.position = position_;
  int touches = held_ ? touchCount_ : 0;
  if (!Input::multiTouchEnabled() && touches > 1) touches = 1;
  s.touchCount = touches;
  return s;
}

}  // namespace engine
