#pragma once
// Internal: the timing core shared by every tween and sequence. A node is a pure function
// of its position on its timeline (delay, then `loops` runs of `duration`), so a sequence
// can move its children forwards and backwards.
#include <functional>

#include "engine/scene/game_object.h"
#include "engine/tween/ease.h"

namespace engine {

class Scene;

enum class LoopType {
  Restart,  ///< every run starts again from the start values
  Yoyo,     ///< every second run plays backwards
};

namespace detail {

class TweenNode {
 public:
  virtual ~TweenNode() = default;

  // Settings, changed by the handles before or while the tween runs.
  Ease ease;
  float delay = 0;     ///< seconds before the first run; start values are taken after it
  float duration = 0;  ///< seconds per run
  int loops = 1;       ///< runs; -1 without end
  LoopType loopType = LoopType::Restart;
  bool relative = false;  ///< end value is an offset from the start value
  std::function<void()> onStart;
  std::function<void()> onComplete;

  // Identity and lifetime.
  Scene* scene = nullptr;
  Handle<Component> anchor;  ///< the tween dies with this component's object
  bool hasAnchor = false;
  Handle<Object> target;  ///< what the tween changes, for killing by target
  long long createdFrame = 0;
  TweenNode* parent = nullptr;  ///< the sequence the node was appended to, if any

  // Progress.
  bool alive = true;    ///< false once killed, finished or dropped
  double position = 0;  ///< seconds into the timeline (top level only)

  /// Not killed, its sequence (if any) usable, and the anchor's object exists and is not
  /// being destroyed.
  bool Usable() const;
  GameObject* Owner() const;
  bool begun() const { return begun_; }
  bool complete() const { return complete_; }
  /// Delay plus all runs, seconds; endless loops count once (inside a sequence).
  double Length() const;

  /// Shows the state at `p` seconds into the timeline: takes the start values when the
  /// delay is over, fires onComplete when the end is crossed going forwards.
  void GoTo(double p);
  /// Jumps to the end of the last run (the current run when endless) and fires onComplete.
  void Complete();

 protected:
  /// Records the start values (once, when the delay is over).
  virtual void Begin() = 0;
  /// Shows run `loop` at `within` (0..1) of its duration.
  virtual void Show(long long loop, double within) = 0;
  /// Shows the state before the first run (only reached when a sequence plays backwards).
  virtual void Rewind() = 0;
  /// Eased fraction of the change for a run at `within`, with yoyo runs reversed.
  float Fraction(long long loop, double within) const;

 private:
  int EffectiveLoops() const;  // -1 endless
  bool begun_ = false;
  bool complete_ = false;
  long long forcedLoops_ = 0;  // > 0: Complete() ends an endless tween after this many runs
};

}  // namespace detail
}  // namespace engine
