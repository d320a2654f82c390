/*
 * Owns the top-level nodes of a scene and advances them once per tick. Killing only clears a
 * node's alive flag; the lists are cleaned after the tick, so callbacks can add or kill tweens
 * while it loops.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>

namespace engine {

std::weak_ptr<detail::TweenNode> TweenSystem::Add(std::shared_ptr<detail::TweenNode> node) {
  node->scene = &scene_;
  // Tick skips nodes stamped with the current frame, which leaves the caller time to finish the
  // settings.
  node->createdFrame = scene_.clock.frameCount;
  std::weak_ptr<detail::TweenNode> weak = node;
  (ticking_ ? incoming_ : tweens_).push_back(std::move(node));
  return weak;
}

void TweenSystem::Tick(float dt) {
  ticking_ = true;
  long long frame = scene_.clock.frameCount;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    // A copy: a callback may kill this node, and new nodes land in incoming_.
    std::shared_ptr<detail::TweenNode> n = tweens_[i];
    if (n->parent) continue;  // lives in its sequence now
    if (!n->Usable()) {
      n->alive = false;
      continue;
    }
    if (n->createdFrame >= frame) continue;
    n->position += dt;
    n->GoTo(n->position);
    // Only top-level nodes die on completion. A sequence's children stay alive, because it may
    // play them backwards.
    if (n->complete()) n->alive = false;
  }
  ticking_ = false;
  Collect();
}

void TweenSystem::Collect() {
  // Appended nodes now live in their sequence.
  std::erase_if(tweens_, [](const auto& n) { return !n->alive || n->parent; });
  // Joined after the cleanup and in order of creation, so of two tweens on one property the newer
  // is applied last.
  for (auto& n : incoming_) tweens_.push_back(std::move(n));
  incoming_.clear();
}

template <class Match>
int TweenSystem::KillMatching(Match match, bool complete) {
  std::vector<std::shared_ptr<detail::TweenNode>> doomed;
  for (auto* list : {&tweens_, &incoming_})
    for (auto& n : *list)
      if (!n->parent && n->Usable() && match(*n)) doomed.push_back(n);
  // Callbacks of completed tweens may start or kill others; the copy stays valid.
  for (auto& n : doomed) {
    if (complete) n->Complete();
    // The node stays listed until the next tick collects it; until then the Usable checks hide it.
    n->alive = false;
  }
  return static_cast<int>(doomed.size());
}

int TweenSystem::KillAll(const GameObject* owner, bool complete) {
  if (!owner) return 0;
  // A sequence without an owner has a null Owner() and is never matched here.
  return KillMatching([owner](const detail::TweenNode& n) { return n.Owner() == owner; }, complete);
}

int TweenSystem::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return KillMatching([target](const detail::TweenNode& n) { return n.target.Get() == target; },
                      complete);
}

size_t TweenSystem::ActiveCount() const {
  size_t count = 0;
  for (auto* list : {&tweens_, &incoming_})
    for (auto& n : *list)
      if (!n->parent && n->Usable() && !n->complete()) ++count;
  return count;
}

int KillTweens(const GameObject* owner, bool complete) {
  if (!owner || !owner->scene()) return 0;
  return TweenSystem::Of(*owner->scene()).KillAll(owner, complete);
}

}  // namespace engine
