#pragma once
// Components: behaviour attached to a game object, with the callbacks the frame loop and
// the physics deliver.
#include <string>

#include "engine/math/vec.h"
#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class ComponentType;
class Scene;

/// One contact between two solid colliders, as seen from the receiving object.
struct Contact {
  GameObject* other = nullptr;  ///< the object of the other collider
  Collider2D* otherCollider = nullptr;
  Collider2D* thisCollider = nullptr;
  Vec2 normal;     ///< world normal pointing from this object to the other
  Vec2 points[2];  ///< world contact points
  int pointCount = 0;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Scene* scene() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// The registered type (name and declared fields) of the most derived class.
  virtual const ComponentType& Type() const = 0;

  // Callbacks, called by the engine only while the component's object is active.
  /// Once, when the object is created or first activated, after its whole hierarchy exists.
  virtual void Awake() {}
  virtual void OnEnable() {}
  /// Once, before the component's first Update or FixedUpdate.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnContactEnter(const Contact&) {}
  virtual void OnTriggerEnter(Collider2D*) {}
  virtual void OnTriggerExit(Collider2D*) {}
  virtual void OnDisable() {}
  /// Once, before the component is removed (only for components that were awakened).
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;     // OnDestroy delivered
  long long order_ = 0;        // creation order, for a stable update order
  size_t slot_ = 0;            // index in the scene's component list
};

}  // namespace engine
