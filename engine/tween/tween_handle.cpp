/*
 * Each handle call locks the weak node first, so calls on an empty or expired handle do nothing.
 */
#include "engine/tween/tween_handle.h"

namespace engine {

bool TweenRef::IsActive() const {
  auto n = node_.lock();
  // A finished tween already reads inactive inside its own completion callback, where it is still
  // alive but marked complete.
  return n && n->Usable() && !n->complete();
}

void TweenRef::Kill(bool complete) {
  auto n = node_.lock();
  if (!n || !n->alive) return;
  // Must come before the flag is cleared, since Complete ignores a dead node.
  if (complete) n->Complete();
  n->alive = false;
}

void TweenRef::SetEaseOf(Ease ease) {
  if (auto n = node_.lock()) n->ease = std::move(ease);
}

void TweenRef::SetDelayOf(float seconds) {
  if (auto n = node_.lock()) n->delay = seconds > 0 ? seconds : 0;
}

void TweenRef::SetLoopsOf(int count, LoopType type) {
  if (auto n = node_.lock()) {
    // Zero is stored as given; the node counts it as one run.
    n->loops = count < 0 ? -1 : count;
    n->loopType = type;
  }
}

void TweenRef::OnStartOf(std::function<void()> action) {
  if (auto n = node_.lock()) n->onStart = std::move(action);
}

void TweenRef::OnCompleteOf(std::function<void()> action) {
  if (auto n = node_.lock()) n->onComplete = std::move(action);
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
  if (auto n = node_.lock()) n->relative = relative;
  return *this;
}

}  // namespace engine
