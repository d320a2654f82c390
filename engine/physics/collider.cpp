/*
 * Keeps the Box2D fixtures of a collider in step with its fields and transform. OnEnable registers
 * with the world and Attach chooses the body and creates the fixtures, recording the shape key,
 * mapping and transform version they were built from. Sync compares those records with the present
 * state and then re-attaches, rebuilds, moves the static body or does nothing. OnDisable takes the
 * fixtures away, and OnDestroy settles the exits still pending under the collider's id.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// Negative, infinite and NaN values become 0.
float NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

bool SameAffine(const Affine& x, const Affine& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

/// Product of the local transforms from below `top` down to `o`.
Affine LocalChain(const GameObject* o, const GameObject* top) {
  if (!o || o == top) return {};
  const Transform* t = o->transform();
  return LocalChain(o->parent(), top) *
         Affine::Trs(t->localPosition(), t->localRotation(), t->localScale());
}

bool SameKey(const std::vector<float>& x, const std::vector<float>& y) {
  // Bitwise, so that a NaN field does not read as a change on every step.
  return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(float)) == 0;
}

}  // namespace

RigidBody2D* Collider2D::attachedRigidbody() const { return owner_.Get(); }

void Collider2D::OnEnable() {
  world_ = &PhysicsWorld::Of(*scene());
  world_->Register(this);
  Attach();
}

// world_ is cleared last because the steps before it need it; a null world_ makes a repeated call
// do nothing.
void Collider2D::OnDisable() {
  if (!world_) return;
  Detach();
  world_->tracker_.ReleaseHeld(id_);
  world_->Unregister(this);
  world_ = nullptr;
}

// Looks the world up through the scene because OnDisable clears world_.
void Collider2D::OnDestroy() {
  PhysicsWorld* world = scene() ? scene()->FindSystem<PhysicsWorld>() : nullptr;
  if (!world || id_ == 0) return;
  // Afterwards nothing could name this collider: its pending exits go out now.
  world->tracker_.DeliverFor(id_, world->Deliverer());
  world->Forget(this);
}

// Position, rotation and scale are not in the key; Sync checks those through the mapping. The
// layer is, because the fixtures' category bits come from it.
void Collider2D::ShapeKey(std::vector<float>& key) const {
  key.clear();
  key.insert(key.end(), {offset.x, offset.y, isTrigger ? 1.f : 0.f, friction, bounciness, density,
                         static_cast<float>(gameObject()->layer)});
  AppendShapeKey(key);
}

// Without rotation, a body object scaled by 2 in x and a child at local x = 3 put the child's
// origin at 6 in the body frame. With no rigid body the chain is empty and only the object's own
// scale remains.
Affine Collider2D::ComputeToBody() const {
  // The body frame is the body object's world position and angle without its scale, so the
  // scale and the local poses of the objects in between go into the shapes.
  const RigidBody2D* rb = owner_.Get();
  const GameObject* top = rb ? rb->gameObject() : gameObject();
  const Vec3 scale = top->transform()->lossyScale();
  Affine m;
  m.a = scale.x;
  m.d = scale.y;
  return m * LocalChain(gameObject(), top);
}

void Collider2D::Attach() {
  RigidBody2D* rb = world_->NearestBody(gameObject());
  if (rb) {
    // Set before ComputeToBody, which reads the owner to choose the frame.
    owner_ = rb;
    body_ = rb->body_;
    rb->colliders_.emplace_back(this);
  } else {
    b2BodyDef def;
    Vec3 p = transform()->position();
    def.position.Set(p.x, p.y);
    def.angle = transform()->rotation() * kDegToRad;
    staticBody_ = world_->CreateBody(def);
    body_ = staticBody_;
  }
  ShapeKey(shapeKey_);
  toBody_ = ComputeToBody();
  seenVersion_ = transform()->version();
  CreateFixtures();
  // Comes after CreateFixtures because this collider's share of the mass is read from its
  // fixtures.
  if (rb) rb->UpdateMass();
  world_->WakeAround(body_);
}

void Collider2D::Detach() {
  if (staticBody_) {
    // Destroying the body frees its fixtures too, so the pointers are simply dropped below.
    world_->DestroyBody(staticBody_);
  } else if (body_) {
    // Has to run before the fixtures go, since Box2D ends their contacts along with them.
    PhysicsWorld::WakeTouching(body_);
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  }
  fixtures_.clear();
  staticBody_ = nullptr;
  body_ = nullptr;
  if (RigidBody2D* rb = owner_.Get()) {
    // The entry goes before the mass update, so that only the remaining colliders count.
    std::erase_if(rb->colliders_, [&](const Handle<Collider2D>& h) { return h == this; });
    rb->UpdateMass();
  }
  owner_.Reset();
}

void Collider2D::Rebuild() {
  HoldRebuildExits hold(world_->tracker_);
  PhysicsWorld::WakeTouching(body_);
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  ShapeKey(shapeKey_);
  toBody_ = ComputeToBody();
  // Sync returns right after a rebuild, so a static body that moved as well must get its new pose
  // here.
  if (staticBody_) {
    Vec3 p = transform()->position();
    staticBody_->SetTransform({p.x, p.y}, transform()->rotation() * kDegToRad);
  }
  CreateFixtures();
  if (RigidBody2D* rb = owner_.Get()) rb->UpdateMass();
  world_->WakeAround(body_);
}

void Collider2D::CreateFixtures() {
  ColliderShapes shapes(toBody_);
  BuildShapes(shapes);
  b2FixtureDef fd;
  fd.friction = NonNegative(friction);
  // A bounciness of 1.5 is used as 1.
  fd.restitution = std::min(NonNegative(bounciness), 1.f);
  fd.density = 0;  // the body's mass comes from AccumulateMass, never from Box2D
  fd.isSensor = isTrigger;
  fd.filter.categoryBits = PhysicsWorld::CategoryBits(gameObject()->layer);
  // Fixtures carry the id, not a pointer; queries turn it back into a collider with FindCollider.
  fd.userData.pointer = id_;
  fixtures_.reserve(shapes.polygons.size() + shapes.circles.size());
  for (const b2PolygonShape& p : shapes.polygons) {
    // CreateFixture clones the shape, so the local shapes may end with this method.
    fd.shape = &p;
    fixtures_.push_back(body_->CreateFixture(&fd));
  }
  for (const b2CircleShape& c : shapes.circles) {
    fd.shape = &c;
    fixtures_.push_back(body_->CreateFixture(&fd));
  }
  hasCustomMass_ = shapes.hasMass() && !fixtures_.empty();
  if (hasCustomMass_) {
    customMass_ = shapes.mass().mass;
    customCenter_ = {shapes.mass().center.x, shapes.mass().center.y};
    customInertia_ = shapes.mass().I;
  }
}

// The shapes lie in the body frame, so each inertia is already about the body origin and can
// simply be added. Moments divided by mass give the centre: mass 2 at x = 3 and mass 1 at x = 0
// sum to 6 over 3, which is 2.
void Collider2D::AccumulateMass(MassSum& sum) const {
  if (hasCustomMass_) {
    sum.mass += customMass_;
    sum.momentX += static_cast<double>(customMass_) * customCenter_.x;
    sum.momentY += static_cast<double>(customMass_) * customCenter_.y;
    sum.inertia += customInertia_;
    return;
  }
  const float rho = NonNegative(density);
  if (rho == 0) return;
  for (const b2Fixture* f : fixtures_) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, rho);
    sum.mass += md.mass;
    sum.momentX += static_cast<double>(md.mass) * md.center.x;
    sum.momentY += static_cast<double>(md.mass) * md.center.y;
    sum.inertia += md.I;
  }
}

void Collider2D::Sync() {
  Transform* t = transform();
  const bool moved = t->version() != seenVersion_;
  if (moved) {
    seenVersion_ = t->version();
    // Re-parenting can put the collider under another body (or none).
    const RigidBody2D* owner = owner_.Get();
    // A body on the collider's own object is already the nearest, so the search is skipped.
    if ((!owner || owner->gameObject() != gameObject()) &&
        world_->NearestBody(gameObject()) != owner) {
      HoldRebuildExits hold(world_->tracker_);
      Detach();
      Attach();
      return;
    }
  }
  // A buffer shared through the world, which spares an allocation per collider on each step.
  std::vector<float>& key = world_->scratchKey_;
  ShapeKey(key);
  if (!SameKey(key, shapeKey_) || (moved && !SameAffine(ComputeToBody(), toBody_))) {
    Rebuild();
    return;
  }
  // Fixtures on a rigid body travel with it, so only an own static body has to be moved.
  if (moved && staticBody_) {
    Vec3 p = t->position();
    float angle = t->rotation() * kDegToRad;
    b2Vec2 at = staticBody_->GetPosition();
    // The version can change while this pose does not, for instance on a move in z; the neighbours
    // are then left asleep.
    if (at.x != p.x || at.y != p.y || staticBody_->GetAngle() != angle) {
      staticBody_->SetTransform({p.x, p.y}, angle);
      world_->WakeAround(staticBody_);
    }
  }
}

ZEN_REGISTER(Collider2D, Component) {
  type.Field("offset", &Collider2D::offset);
  type.Field("isTrigger", &Collider2D::isTrigger);
  type.Field("friction", &Collider2D::friction);
  type.Field("bounciness", &Collider2D::bounciness);
  type.Field("density", &Collider2D::density);
}

}  // namespace engine
