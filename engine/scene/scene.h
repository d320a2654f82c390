#pragma once
// The scene: every live game object, the frame clock, and the per-scene systems
// (scheduler, tweens, physics, renderer...) looked up by type.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"

namespace engine {

/// A per-scene service (physics world, scheduler, tweens...). Created on first use.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// Called when an object is about to be deleted (after its components' OnDestroy).
  virtual void OnObjectDestroyed(GameObject*) {}
  /// Called after a subtree stopped being active in the hierarchy.
  virtual void OnTreeDeactivated(GameObject*) {}
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene the game code runs in (the most recently created live scene).
  static Scene* Current();

  Clock clock;

  /// Creates an empty active object under `parent` (a root when null).
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);

  /// Copies `original` with its hierarchy, components and field values. References into the
  /// copied hierarchy point to the copies, others stay. Under `parent`, the copy keeps the
  /// original's local values (worldPositionStays false) or its world pose (true).
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                          bool worldPositionStays = false);

  /// Removes the object (with children and components) at the end of the frame.
  void Destroy(GameObject* object);
  /// Removes the component at the end of the frame.
  void Destroy(Component* component);
  /// Removes the component at once (OnDisable, OnDestroy, delete).
  void DestroyImmediate(Component* component);
  /// Removes the object at once.
  void DestroyImmediate(GameObject* object);

  /// Creates an object whose callbacks wait until FinishConstruction (scene loading: every
  /// object and field exists before the first Awake).
  GameObject* CreateObjectDeferred(const std::string& name, Transform* parent = nullptr);
  /// Ends the construction of a deferred hierarchy: Awake and OnEnable for its active part.
  void FinishConstruction(GameObject* root);

  /// Destroys every root that is not persistent, at once.
  void Clear();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// First active object with this tag, or null.
  GameObject* FindWithTag(const std::string& tag) const;
  /// First object (active or not) with this name, depth-first over the roots.
  GameObject* Find(const std::string& name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : roots_)
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
      auto v = r->GetComponentsInChildren<T>(includeInactive);
      out.insert(out.end(), v.begin(), v.end());
    }
    return out;
  }

  template <class S>
  S& System() {
    auto it = systems_.find(typeid(S));
    if (it == systems_.end()) {
      auto s = std::make_unique<S>(*this);
      S* raw = s.get();
      systems_.emplace(typeid(S), std::move(s));
      systemOrder_.push_back(raw);
      return *raw;
    }
    return static_cast<S&>(*it->second);
  }
  template <class S>
  S* FindSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Frame phases, called by the frame loop in this order (see docs/architecture.md).
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  /// Deletes what Destroy asked for during the frame.
  void FlushDestroyed();

  /// Visits every component of active objects in a stable order (creation order).
  void ForEachActiveComponent(const std::function<void(Component&)>& fn);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void Register(Component* c);
  GameObject* CopyTree(const GameObject* original, RemapTable& remap,
                       std::vector<std::pair<const Component*, Component*>>& pairs);
  void SetConstructing(GameObject* root, bool constructing);
  void Unregister(Component* c);
  void Awaken(GameObject* root);
  void ActivateTree(GameObject* o);
  void DeactivateTree(GameObject* o);
  void DeleteObject(GameObject* o);
  void DestroyComponentNow(Component* c);
  std::unique_ptr<GameObject> Detach(GameObject* o);
  void AttachTo(std::unique_ptr<GameObject> o, GameObject* parent, int index = -1);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;  // registered, creation order; null = removed
  size_t removedComponents_ = 0;
  std::vector<Handle<Component>> pendingStart_;
  uint64_t startsCheckedAt_ = ~uint64_t{0};  // activation epoch of the last start pass
  std::vector<Handle<GameObject>> pendingDestroy_;
  std::vector<Handle<Component>> pendingComponentDestroy_;
  std::map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  long long nextOrder_ = 0;
  Scene* previous_ = nullptr;
};

}  // namespace engine
