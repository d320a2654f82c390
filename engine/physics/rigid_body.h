#pragma once
// A 2D rigid body: the object's colliders (and those of its children) become one body that
// the physics moves. Fields written directly take effect at the next physics step; the Set
// methods take effect at once.
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

class b2Body;
class b2Joint;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

class RigidBody2D final : public Component {
  ZEN_COMPONENT(RigidBody2D)
 public:
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1;
  float linearDamping = 0;       ///< per second
  float angularDamping = 0.05f;  ///< per second
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = false;
  /// Swept collision against other moving bodies too (fast, small bodies).
  bool continuousCollision = false;
  /// False takes the body out of the simulation: no collisions, triggers or casts.
  bool simulated = true;

  /// Changes the type at once. Becoming kinematic also stops the body.
  void SetBodyType(BodyType type);
  void SetConstraints(bool freezeX, bool freezeY, bool freezeRot);
  void SetSimulated(bool on);

  /// Sum of the colliders' area times density, whatever the body type.
  float mass() const { return mass_; }
  Vec2 velocity() const;  ///< world units per second
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  ///< degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);
  /// Pushes the body's centre with `force` during the next physics step only.
  void AddForce(Vec2 force);
  /// The body reaches this world position during the next physics step (contacts on the way
  /// still block a dynamic body).
  void MovePosition(Vec2 position);
  /// The body reaches this world angle in degrees during the next physics step.
  void MoveRotation(float degrees);
  Vec2 position() const;   ///< world position of the object's origin
  float rotation() const;  ///< world angle in degrees

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;

  struct Settings {
    BodyType type = BodyType::Dynamic;
    float gravityScale = 1, linearDamping = 0, angularDamping = 0;
    bool freezeX = false, freezeY = false, freezeRot = false, continuous = false, simulated = true;
    bool operator==(const Settings&) const = default;
  };
  Settings Wanted() const;
  void CreateBody();
  void DestroyBody();
  /// Applies the declared fields that differ from what the body has.
  void ApplySettings();
  /// Joint to the world's anchor for frozen axes, rebuilt wherever the body now is.
  void RebuildConstraint();
  void UpdateMass();
  /// Takes over the colliders below whose nearest body this now is.
  void AdoptColliders();
  /// Per step, before simulating: settings, and teleports made through the transform.
  void Sync();
  void BeforeStep(float dt, Vec2 gravity);
  void AfterStep();
  /// Copies the pose into the transform when it changed.
  void WriteBack();

  PhysicsWorld* world_ = nullptr;  // set while registered with the world
  b2Body* body_ = nullptr;
  b2Joint* joint_ = nullptr;
  std::vector<Handle<Collider2D>> colliders_;
  Settings applied_;
  unsigned long long seenVersion_ = 0;
  Vec2 writtenPosition_;
  float writtenAngle_ = 0;  // radians
  Vec2 frozenCenter_;
  float frozenAngle_ = 0;
  std::optional<Vec2> movePosition_;
  std::optional<float> moveRotation_;  // degrees
  Vec2 force_;
  Vec2 velocity_;              // kept while there is no body
  float angularVelocity_ = 0;  // degrees per second, kept while there is no body
  float mass_ = 0;
  // One step's bookkeeping.
  bool restoreVelocity_ = false;
  Vec2 savedVelocity_;
  float savedAngular_ = 0;
  std::optional<Vec2> snapPosition_;
  std::optional<float> snapAngle_;
};

}  // namespace engine
