#pragma once
// Weak handles to running tweens and sequences, with the chainable settings. A handle
// reads inactive once its tween finished, was killed or died with its object.
#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_node.h"

namespace engine {

class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}

  /// Still running (or waiting for its delay).
  bool IsActive() const;
  /// Stops the tween; with `complete`, first jumps to the end and fires its callback.
  void Kill(bool complete = false);

 protected:
  void SetEaseOf(Ease ease);
  void SetDelayOf(float seconds);
  void SetLoopsOf(int count, LoopType type);
  void OnStartOf(std::function<void()> action);
  void OnCompleteOf(std::function<void()> action);

  friend class Sequence;  // reads the node of the tweens it takes in
  std::weak_ptr<detail::TweenNode> node_;
};

/// The settings shared by tweens and sequences, each returning the handle for chaining.
template <class Self>
class TweenSettings : public TweenRef {
 public:
  using TweenRef::TweenRef;
  /// Default OutQuad for tweens, Linear for a sequence's whole timeline.
  Self& SetEase(Ease ease) { return SetEaseOf(std::move(ease)), self(); }
  /// Seconds of game time before the start values are taken and the tween moves.
  Self& SetDelay(float seconds) { return SetDelayOf(seconds), self(); }
  /// `count` runs in all (-1: without end), each restarting or going back and forth.
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    return SetLoopsOf(count, type), self();
  }
  /// Runs when the delay is over, after the start values were taken.
  Self& OnStart(std::function<void()> action) { return OnStartOf(std::move(action)), self(); }
  /// Runs once, after the end values were set; never for a killed or dropped tween.
  Self& OnComplete(std::function<void()> action) { return OnCompleteOf(std::move(action)), self(); }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class TweenHandle : public TweenSettings<TweenHandle> {
 public:
  using TweenSettings::TweenSettings;
  /// Treats the end value as an offset from the start value (taken after the delay).
  TweenHandle& SetRelative(bool relative = true);
};

}  // namespace engine
