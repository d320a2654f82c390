#pragma once
// A timeline of tweens played one after another (Append) or together (Join), with gaps
// (AppendInterval). The sequence as a whole loops, eases and completes like one tween.
#include "engine/tween/tween_handle.h"

namespace engine {

class GameObject;

class Sequence : public TweenSettings<Sequence> {
 public:
  using TweenSettings::TweenSettings;
  /// An empty sequence in the owner's scene that dies with the owner. Without an owner it
  /// runs in the current scene until it completes or is killed.
  static Sequence Create(GameObject* owner);

  /// Places a new tween (not yet moving, not in another sequence) at the end. Its delay and
  /// loops, as set by then, play inside the sequence; endless loops count once.
  Sequence& Append(const TweenRef& tween);
  /// Places a new tween at the start of the previously appended one.
  Sequence& Join(const TweenRef& tween);
  /// Adds `seconds` of nothing at the end.
  Sequence& AppendInterval(float seconds);
  /// Seconds of one run of the whole sequence.
  float Duration() const;

 private:
  void Place(const TweenRef& tween, bool join);
};

}  // namespace engine
