#pragma once
// Turns raw pointer events (mouse, touch, scripted input) into one PointerState per frame.
// A press and a release never land in the same frame: the release waits for the next one.
#include <deque>

#include "engine/input/pointer.h"

namespace engine {

class PointerDevice {
 public:
  enum class Kind { Press, Move, Release };
  void Push(Kind kind, Vec2 screenPosition);
  /// Number of touches reported while pressed (scripted "fingers", real multi-touch).
  void SetTouchCount(int count) { touchCount_ = count; }
  /// Consumes queued events and returns the state of the new frame.
  PointerState NextFrame();
  bool held() const { return held_; }

 private:
  struct Event {
    Kind kind;
    Vec2 position;
  };
  std::deque<Event> queue_;
  bool held_ = false;
  Vec2 position_;
  int touchCount_ = 1;
};

}  // namespace engine
