#pragma once
// The 2D physics of a scene on Box2D: fixed steps, contact and trigger events, casts.
//
// Layers: a collider's Box2D category bit is 1 << (layer & 15), since Box2D has 16 categories;
// every layer collides with every other. Casts and point queries test the object's own layer
// (0..31) against a 32-bit mask, one bit per layer, so layers 16..31 stay distinct there.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/contact_tracker.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene.h"

namespace engine {

class Collider2D;
class RigidBody2D;

/// One collider hit by a cast.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          ///< world point where the cast enters the collider
  Vec2 normal;         ///< surface normal there; against the cast for a collider holding the start
  float fraction = 0;  ///< 0 at the start of the cast, 1 at its end
};

class PhysicsWorld : public SceneSystem {
 public:
  static constexpr Vec2 kGravity{0, -9.81f};
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Scene& scene) { return scene.System<PhysicsWorld>(); }

  Vec2 gravity() const;
  void SetGravity(Vec2 g);

  /// One fixed step of `dt` seconds: transforms and fields changed by game code go into the
  /// bodies, the world is simulated, poses go back into the transforms, then the step's
  /// contact and trigger events are delivered (the frame loop calls it after FixedUpdate).
  /// Events go to the collider's object and its body's object, both sides of each pair, in
  /// Box2D's order. An object marked for destruction hears no more events; the exits of a
  /// collider that is deleted are delivered as it is deleted, while it can still be named.
  void Step(float dt);

  /// Every collider on the segment, nearest first; colliders holding `from` come first. A cast
  /// of zero length returns the colliders holding the point. Trigger areas are included.
  std::vector<RaycastHit2D> LineCastAll(Vec2 from, Vec2 to,
                                        uint32_t layerMask = Layers::kDefaultRaycastMask);
  /// Every collider holding the point, in creation order.
  std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                           uint32_t layerMask = Layers::kDefaultRaycastMask);

  /// World bounds of the solid (non-trigger) colliders of `body` as they are now; false when
  /// the body has none in the simulation.
  bool SolidBounds(const RigidBody2D& body, Vec2& min, Vec2& max);

  /// Box2D category bit of a layer.
  static uint16 CategoryBits(int layer) { return static_cast<uint16>(1u << (layer & 15)); }

 private:
  friend class Collider2D;
  friend class RigidBody2D;

  struct MovedBody {
    b2Body* body;
    b2Transform before;
  };

  void Register(RigidBody2D* body);
  void Unregister(RigidBody2D* body);
  /// Gives the collider its id on first use.
  void Register(Collider2D* collider);
  void Unregister(Collider2D* collider);
  void Forget(Collider2D* collider);
  Collider2D* FindCollider(uint32_t id) const;
  /// The nearest rigid body with a live body at or above `object`.
  RigidBody2D* NearestBody(const GameObject* object) const;
  b2Body* CreateBody(const b2BodyDef& def);
  /// Wakes the bodies resting on `body`, then destroys it (and its fixtures and joints).
  void DestroyBody(b2Body* body);
  /// Wakes dynamic bodies whose bounds meet `body`'s: a contact with a sleeping body is not
  /// updated, so a trigger moved or created over one would never report it.
  void WakeAround(b2Body* body);
  /// Wakes the bodies touching `body` (a support about to go).
  static void WakeTouching(b2Body* body);
  bool Matches(const Collider2D* collider, uint32_t mask) const;
  /// Colliders holding the point, by id, without syncing first.
  std::vector<Collider2D*> CollidersAt(Vec2 point, uint32_t mask) const;

  /// Takes in what game code changed since the last step (also before a cast).
  void SyncFromScene();
  void FindTriggerCrossings();
  void WriteBack();
  void Dispatch(const PairEvent& e);
  void DispatchSide(const Handle<Collider2D>& self, const Handle<Collider2D>& other,
                    const PairEvent& e, bool fromB);
  ContactTracker::Deliver Deliverer();

  Scene& scene_;
  ContactTracker tracker_;  // outlives the world that calls it
  std::unique_ptr<b2World> world_;
  b2Body* anchor_ = nullptr;  // fixture-less static body the freeze joints hold on to
  std::vector<Handle<RigidBody2D>> bodies_;  // registration order
  std::vector<Handle<Collider2D>> colliders_;
  std::unordered_map<uint32_t, Handle<Collider2D>> byId_;  // lookup only, never iterated
  uint32_t nextId_ = 1;
  long long steps_ = 0;
  std::vector<MovedBody> moved_;  // this step's moving bodies and their poses before it
  std::vector<std::pair<int, RigidBody2D*>> writeOrder_;
  std::vector<float> scratchKey_;
};

}  // namespace engine
