#pragma once
// Game objects: a named, tagged node of the scene tree that carries components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< index into the 32 named layers (layers.h)
  /// Survives Scene::Clear (managers that live for the whole run).
  bool persistent = false;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(const std::string& t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Adds a component; it is awakened (and enabled) at once when the object is active.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  /// This object first, then its descendants depth-first; only active ones unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  /// Depth-first search by name below this object (not including it).
  GameObject* FindChild(const std::string& name) const;

  /// Destruction requested (removed at the end of the frame).
  bool isDestroying() const { return destroying_; }

  /// Counts every change that can alter whether an object is active in its hierarchy or
  /// whether a component may start (activation, enabling, reparenting, a new or awakened
  /// component): what the frame loops derive from those states stays valid while it holds.
  static uint64_t activationEpoch() { return activationEpoch_; }
  static void TouchActivation() { ++activationEpoch_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  Component* Attach(std::unique_ptr<Component> c);
  void TouchTransforms();

  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  bool constructing_ = false;  // inside Instantiate or a load: callbacks wait
  // activeInHierarchy as of activeCheckedAt_ (an activation epoch).
  mutable uint64_t activeCheckedAt_ = ~uint64_t{0};
  mutable bool activeCached_ = false;
  static inline uint64_t activationEpoch_ = 0;
};

}  // namespace engine
