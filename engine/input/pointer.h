#pragma once
// The primary pointer (mouse or first finger) as the game sees it in a frame.
#include "engine/math/vec.h"

namespace engine {

struct PointerState {
  bool down = false;   ///< went down this frame
  bool held = false;   ///< is down (including the frame it went down)
  bool up = false;     ///< went up this frame
  Vec2 position;       ///< screen pixels, origin top-left, y down
  int touchCount = 0;  ///< fingers (or mouse buttons) down
};

/// Static reads of the current frame's pointer, for game code.
class Input {
 public:
  static const PointerState& Pointer();
  static bool GetMouseButtonDown() { return Pointer().down; }
  static bool GetMouseButton() { return Pointer().held; }
  static bool GetMouseButtonUp() { return Pointer().up; }
  static Vec2 mousePosition() { return Pointer().position; }
  static int touchCount() { return Pointer().touchCount; }
  /// When off, only the first finger drives the pointer and touchCount is at most 1.
  static void SetMultiTouchEnabled(bool enabled);
  static bool multiTouchEnabled();

  /// Frame loop: the pointer state of the frame being run.
  static void SetFrameState(const PointerState& s);
};

}  // namespace engine
