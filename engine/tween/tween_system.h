#pragma once
// The per-scene set of running tweens, advanced once per frame by the frame loop.
#include <memory>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class TweenSystem : public SceneSystem {
 public:
  explicit TweenSystem(Scene& scene) : scene_(scene) {}
  static TweenSystem& Of(Scene& s) { return s.System<TweenSystem>(); }

  /// Advances every tween by `dt` seconds of game time (frame loop, after delays and
  /// routines, before late callbacks). Tweens created during this frame start moving in
  /// the next one, like delays. Completion callbacks run inside this call.
  void Tick(float dt);

  /// Kills the tweens and sequences that belong to `owner`; with `complete` they first jump
  /// to their end and fire their callbacks. Returns how many were killed.
  int KillAll(const GameObject* owner, bool complete = false);
  /// The same for the tweens that change `target` (a transform, a coloured component, or
  /// the owner given to a value tween).
  int Kill(const Object* target, bool complete = false);
  /// Running top-level tweens and sequences (a sequence counts once).
  size_t ActiveCount() const;

  /// Starts tracking a new node (the builders use this).
  std::weak_ptr<detail::TweenNode> Add(std::shared_ptr<detail::TweenNode> node);
  Scene& scene() const { return scene_; }

 private:
  template <class Match>
  int KillMatching(Match match, bool complete);
  void Collect();

  Scene& scene_;
  std::vector<std::shared_ptr<detail::TweenNode>> tweens_;
  std::vector<std::shared_ptr<detail::TweenNode>> incoming_;  // added while ticking
  bool ticking_ = false;
};

/// `TweenSystem::KillAll` in the owner's scene; nothing for a null owner.
int KillTweens(const GameObject* owner, bool complete = false);

}  // namespace engine
