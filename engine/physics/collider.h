#pragma once
// Base of the 2D colliders. An enabled collider on an active object becomes fixtures of the
// nearest rigid body at or above its object, or of a static body of its own when there is none.
#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry_fwd.h"

class b2Body;
class b2Fixture;

namespace engine {

class ColliderShapes;
class PhysicsWorld;
class RigidBody2D;

/// Running mass sums of a body's colliders, in the body frame.
struct MassSum {
  double mass = 0;
  double momentX = 0, momentY = 0;  ///< mass times centre
  double inertia = 0;               ///< about the body origin
};

class Collider2D : public Component {
  ZEN_COMPONENT(Collider2D)
 public:
  Vec2 offset;             ///< shape centre in the object's local coordinates
  bool isTrigger = false;  ///< reports overlaps instead of colliding
  float friction = 0.4f;
  float bounciness = 0;  ///< restitution, 0 to 1
  float density = 1;     ///< mass per square world unit

  /// The rigid body whose fixtures this collider is, or null (static collider).
  RigidBody2D* attachedRigidbody() const;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Adds the collider's shapes; `shapes.toBody()` maps local coordinates into the body frame.
  virtual void BuildShapes(ColliderShapes& shapes) const = 0;
  /// Appends every value the shapes depend on beyond the base fields (a change rebuilds them).
  virtual void AppendShapeKey(std::vector<float>& key) const = 0;

 private:
  friend class PhysicsWorld;
  friend class RigidBody2D;

  /// Every value the fixtures are built from, base fields and layer included.
  void ShapeKey(std::vector<float>& key) const;
  /// Collider-local to body-local mapping for the current owner.
  Affine ComputeToBody() const;
  void Attach();
  /// Destroys the fixtures (and the own static body).
  void Detach();
  /// Rebuilds the fixtures on the same body (shape, material or scale changed).
  void Rebuild();
  void CreateFixtures();
  void AccumulateMass(MassSum& sum) const;
  /// Per step: follows field, scale, parent and transform changes made by game code.
  void Sync();

  PhysicsWorld* world_ = nullptr;  // set while registered with the world
  uint32_t id_ = 0;                // stable id carried by the fixtures, never reused
  Handle<RigidBody2D> owner_;
  b2Body* body_ = nullptr;  // owner's body or staticBody_
  b2Body* staticBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::vector<float> shapeKey_;
  Affine toBody_;
  bool hasCustomMass_ = false;  // shapes that overlap on purpose give their mass directly
  float customMass_ = 0, customInertia_ = 0;
  Vec2 customCenter_;
  unsigned long long seenVersion_ = ~0ull;
};

}  // namespace engine
