/*
 * Maps a position in seconds to a run and a fraction, and leaves showing the value to the derived
 * node. Start values are taken once, when the delay is first passed, and survive rewinding.
 */
#include "engine/tween/tween_node.h"

#include <cmath>

namespace engine::detail {
namespace {
// Sums of 1/60 s frames carry rounding error; an end counts as reached within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

bool TweenNode::Usable() const {
  if (!alive) return false;
  if (parent && !parent->Usable()) return false;
  if (!hasAnchor) return true;
  Component* c = anchor.Get();
  GameObject* o = c ? c->gameObject() : nullptr;
  return o && !o->isDestroying();
}

GameObject* TweenNode::Owner() const {
  Component* c = anchor.Get();
  return c ? c->gameObject() : nullptr;
}

int TweenNode::EffectiveLoops() const {
  if (duration <= 0) return 1;  // an endless loop of nothing would never end a frame
  return loops == 0 ? 1 : loops;
}

double TweenNode::Length() const {
  int n = EffectiveLoops();
  return delay + static_cast<double>(duration) * (n < 0 ? 1 : n);
}

float TweenNode::Fraction(long long loop, double within) const {
  double f = loopType == LoopType::Yoyo && loop % 2 == 1 ? 1 - within : within;
  return ease.Evaluate(static_cast<float>(f));
}

void TweenNode::GoTo(double p) {
  if (!Usable()) return;
  double local = p - delay;
  if (local < 0) {
    if (begun_) Rewind();
    complete_ = false;
    return;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    if (onStart) onStart();
    // The start callback may have killed the tween or its object.
    if (!Usable()) return;
  }
  long long runs = forcedLoops_ > 0 ? forcedLoops_ : EffectiveLoops();
  // A zero duration has one run and always ends here, so the divisions below never see it.
  if (runs > 0 && local + kTimeEpsilon >= static_cast<double>(duration) * runs) {
    Show(runs - 1, 1.0);
    if (!complete_ && Usable()) {
      complete_ = true;
      if (onComplete) onComplete();
    }
    return;
  }
  complete_ = false;
  // With delay 1 and duration 2, position 4.5 gives local 3.5: run 1 at 0.75.
  auto loop = static_cast<long long>(std::floor(local / duration));
  double within = (local - static_cast<double>(loop) * duration) / duration;
  Show(loop, within);
}

void TweenNode::Complete() {
  if (!Usable()) return;
  long long runs = EffectiveLoops();
  if (runs < 0) {  // endless: finish the run in progress
    double local = position - delay;
    // Endless runs of 2 s at local time 5 end after run 3, at 6 s.
    runs = local > 0 ? static_cast<long long>(std::floor(local / duration)) + 1 : 1;
    forcedLoops_ = runs;
  }
  GoTo(delay + static_cast<double>(duration) * runs);
}

}  // namespace engine::detail
