/*
 * Keeps one node's components and children and works out whether it is active. Attaching a
 * component or switching the node runs lifecycle callbacks at once, unless it has no scene or is
 * under construction. Changes advance a shared activation epoch that invalidates cached answers.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::make_unique<Transform>();
  // Added directly rather than through Attach, so it is never registered with the scene by this
  // route.
  t->gameObject_ = this;
  t->awoken_ = true;
  t->started_ = true;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components: nothing below outlives its parent.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  // The epoch is shared by all objects, so code that writes activeSelf_ or parent_ must advance
  // it.
  if (activeCheckedAt_ == activationEpoch_) return activeCached_;
  bool active = true;
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) {
      active = false;
      break;
    }
  activeCached_ = active;
  activeCheckedAt_ = activationEpoch_;
  return active;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  TouchActivation();
  bool now = activeInHierarchy();
  if (!scene_ || constructing_) return;
  if (was && !now) scene_->DeactivateTree(this);
  if (!was && now) scene_->ActivateTree(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  if (scene_) {
    scene_->Register(raw);
    if (!constructing_ && activeInHierarchy()) {
      raw->awoken_ = true;
      TouchActivation();
      raw->Awake();
      // Awake may have disabled, destroyed or deactivated it, so everything is tested again.
      if (raw->enabled_ && !raw->enableCalled_ && !raw->destroyed_ && activeInHierarchy()) {
        raw->enableCalled_ = true;
        raw->OnEnable();
      }
    }
  }
  return raw;
}

void GameObject::TouchTransforms() {
  ++transform_->version_;
  for (auto& ch : children_) ch->TouchTransforms();
}

GameObject* GameObject::FindChild(const std::string& n) const {
  for (auto& ch : children_) {
    if (ch->name == n) return ch.get();
    if (auto* f = ch->FindChild(n)) return f;
  }
  return nullptr;
}

}  // namespace engine
