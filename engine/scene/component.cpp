/*
 * Gives components access to their object's transform and scene, null while unattached, and pairs
 * the enable callbacks.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject::TouchActivation();
  // Before Awake, or on an inactive object, only the flag changes and no callback runs.
  if (!gameObject_ || !awoken_ || destroyed_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enableCalled_) {
    // Set before the callback, so a SetEnabled(false) made inside OnEnable still delivers its
    // OnDisable.
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

}  // namespace engine
