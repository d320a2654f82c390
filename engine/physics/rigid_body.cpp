/*
 * Keeps three things in step: the component's declared fields, the object's transform and a Box2D
 * body. Enabling makes the body, gathers colliders, sums their mass and ties frozen axes to a
 * joint; disabling undoes this and keeps the velocities for the next body. For a physics step,
 * Sync pulls field and transform changes into the body, BeforeStep turns move requests into
 * velocities, AfterStep restores what was borrowed and WriteBack copies the pose out. The settings
 * last given to the body are kept in applied_, so only differences are sent to Box2D.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {

// A value outside the three enumerators also leaves the switch and becomes dynamic.
b2BodyType ToBox2D(BodyType t) {
  switch (t) {
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

}  // namespace

// ApplySettings compares this snapshot with applied_ as a whole, so a new setting has to be added
// to the struct, here, and to the place that sends it to the body.
RigidBody2D::Settings RigidBody2D::Wanted() const {
  Settings s;
  s.type = bodyType;
  s.gravityScale = gravityScale;
  s.linearDamping = linearDamping;
  s.angularDamping = angularDamping;
  s.freezeX = freezePositionX;
  s.freezeY = freezePositionY;
  s.freezeRot = freezeRotation;
  s.continuous = continuousCollision;
  s.simulated = simulated;
  return s;
}

// The order matters: the mass is summed over the adopted colliders, and the joint is anchored at
// the resulting centre of mass. UpdateMass rebuilds only an existing joint, so the first one needs
// the explicit call.
void RigidBody2D::OnEnable() {
  world_ = &PhysicsWorld::Of(*scene());
  world_->Register(this);
  CreateBody();
  AdoptColliders();
  UpdateMass();
  RebuildConstraint();
}

void RigidBody2D::OnDisable() {
  if (!world_) return;
  // Copied because DestroyBody empties colliders_.
  std::vector<Handle<Collider2D>> orphans = colliders_;
  {
    // Colliders that stay fall back to the next body up (or a static one) and touch the same
    // things again; those going away release their exits in their own OnDisable.
    HoldRebuildExits hold(world_->tracker_);
    DestroyBody();
  }
  for (auto& h : orphans)
    if (Collider2D* c = h.Get();
        c && c->world_ && c->isActiveAndEnabled() && !c->gameObject()->isDestroying())
      c->Attach();
  // Comes after DestroyBody, which still needs world_ to free the joint and the body.
  world_->Unregister(this);
  world_ = nullptr;
}

// Velocities kept from an earlier body carry over. Frozen X and Y have no place in the definition;
// RebuildConstraint handles them.
void RigidBody2D::CreateBody() {
  applied_ = Wanted();
  Transform* t = transform();
  Vec3 p = t->position();
  b2BodyDef def;
  def.type = ToBox2D(applied_.type);
  def.position.Set(p.x, p.y);
  def.angle = t->rotation() * kDegToRad;
  def.linearVelocity = ToB2(velocity_);
  def.angularVelocity = angularVelocity_ * kDegToRad;
  def.gravityScale = applied_.gravityScale;
  // Box2D asserts that a definition's damping is not negative.
  def.linearDamping = std::max(0.f, applied_.linearDamping);
  def.angularDamping = std::max(0.f, applied_.angularDamping);
  def.bullet = applied_.continuous;
  def.enabled = applied_.simulated;
  def.fixedRotation = applied_.freezeRot;
  body_ = world_->CreateBody(def);
  // Recording the starting pose and version keeps WriteBack and Sync from taking it for a movement
  // or a teleport.
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = def.angle;
  seenVersion_ = t->version();
}

void RigidBody2D::DestroyBody() {
  if (!body_) return;
  // Read before the body goes, since both getters ask the body while it exists.
  velocity_ = velocity();
  angularVelocity_ = angularVelocity();
  // Box2D frees a body's joints along with it, so the joint goes first and joint_ is never left
  // dangling.
  if (joint_) world_->world_->DestroyJoint(joint_);
  joint_ = nullptr;
  for (auto& h : colliders_)
    if (Collider2D* c = h.Get()) {
      c->fixtures_.clear();
      c->body_ = nullptr;
      c->owner_.Reset();
    }
  colliders_.clear();
  world_->DestroyBody(body_);
  body_ = nullptr;
}

void RigidBody2D::AdoptColliders() {
  HoldRebuildExits hold(world_->tracker_);
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>()) {
    // A collider below a nested body stays with that nearer body; one that is already owned here
    // needs no second attachment.
    if (!c->world_ || c->owner_ == this || world_->NearestBody(c->gameObject()) != this) continue;
    c->Detach();
    c->Attach();
  }
}

void RigidBody2D::ApplySettings() {
  if (!body_) return;
  const Settings want = Wanted();
  if (want == applied_) return;
  const Settings had = applied_;
  // Set before the changes below, because RebuildConstraint reads applied_ rather than the fields.
  applied_ = want;
  if (want.type != had.type) {
    {
      // SetType destroys the body's contacts, and Box2D finds them again later.
      HoldRebuildExits hold(world_->tracker_);
      body_->SetType(ToBox2D(want.type));
    }
    // Neither damping nor forces slow a kinematic body, so its old velocity would carry it on
    // without end.
    if (want.type == BodyType::Kinematic) {
      body_->SetLinearVelocity({0, 0});
      body_->SetAngularVelocity(0);
    }
    world_->WakeAround(body_);
  }
  if (want.gravityScale != had.gravityScale) body_->SetGravityScale(want.gravityScale);
  if (want.linearDamping != had.linearDamping)
    body_->SetLinearDamping(std::max(0.f, want.linearDamping));
  if (want.angularDamping != had.angularDamping)
    body_->SetAngularDamping(std::max(0.f, want.angularDamping));
  if (want.continuous != had.continuous) body_->SetBullet(want.continuous);
  if (want.freezeRot != had.freezeRot) body_->SetFixedRotation(want.freezeRot);
  if (want.simulated != had.simulated) {
    // Must precede SetEnabled(false), which destroys the contacts that tell who is touching.
    if (!want.simulated) PhysicsWorld::WakeTouching(body_);
    body_->SetEnabled(want.simulated);
    if (want.simulated) world_->WakeAround(body_);
  }
  // SetType and SetFixedRotation reset Box2D's own mass.
  if (want.type != had.type || want.freezeRot != had.freezeRot) UpdateMass();
  if (want.type != had.type || want.freezeX != had.freezeX || want.freezeY != had.freezeY ||
      want.freezeRot != had.freezeRot)
    RebuildConstraint();
}

void RigidBody2D::RebuildConstraint() {
  if (!body_) return;
  if (joint_) world_->world_->DestroyJoint(joint_);
  joint_ = nullptr;
  // Captured even when no joint follows: AfterStep uses the angle for a body with only its
  // rotation frozen.
  frozenCenter_ = {body_->GetWorldCenter().x, body_->GetWorldCenter().y};
  frozenAngle_ = body_->GetAngle();
  // Kinematic bodies ignore joints; their frozen axes are held by zeroing velocities.
  if (applied_.type != BodyType::Dynamic || !(applied_.freezeX || applied_.freezeY)) return;
  // Pins the centre of mass and leaves rotation free; SetFixedRotation deals with rotation
  // separately.
  if (applied_.freezeX && applied_.freezeY) {
    b2RevoluteJointDef d;
    d.Initialize(world_->anchor_, body_, body_->GetWorldCenter());
    joint_ = world_->world_->CreateJoint(&d);
    return;
  }
  // A wheel joint without a spring keeps the body on a line along the free axis.
  b2WheelJointDef d;
  // The axis given is the free one: freezing X gives (0, 1), a line along Y.
  d.Initialize(world_->anchor_, body_, body_->GetWorldCenter(),
               applied_.freezeX ? b2Vec2(0, 1) : b2Vec2(1, 0));
  d.stiffness = 0;
  d.damping = 0;
  d.enableMotor = false;
  joint_ = world_->world_->CreateJoint(&d);
}

void RigidBody2D::UpdateMass() {
  MassSum sum;
  for (auto& h : colliders_)
    if (const Collider2D* c = h.Get()) c->AccumulateMass(sum);
  // Stored before the early return so that mass() answers for static and kinematic bodies too.
  mass_ = static_cast<float>(sum.mass);
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // With no mass in the sum this stays zero, and Box2D then gives a dynamic body a mass of 1.
  b2MassData md{0, {0, 0}, 0};
  if (sum.mass > 0) {
    const double cx = sum.momentX / sum.mass, cy = sum.momentY / sum.mass;
    // The parallel-axis term. With mass 2, momentX 6 and momentY 0 the centre is (3, 0) and the
    // offset 18; an inertia of 18.5 about the origin leaves 0.5 about the centre. An inertia of
    // exactly 18 would leave 0, so the floor of about 0.00018 applies.
    const double offset = sum.mass * (cx * cx + cy * cy);
    // Box2D takes the inertia about the origin and subtracts m|c|^2 in floats, asserting a
    // positive result: keep the inertia about the centre clear of that rounding.
    const double centred = std::max(sum.inertia - offset, 1e-5 * offset + 1e-9);
    md.mass = mass_;
    md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
    md.I = static_cast<float>(centred + offset);
  }
  body_->SetMassData(&md);
  // The joint is anchored at the centre of mass, which may just have moved.
  if (joint_) RebuildConstraint();
}

void RigidBody2D::Sync() {
  if (!body_) return;
  ApplySettings();
  Transform* t = transform();
  if (t->version() == seenVersion_) return;
  seenVersion_ = t->version();
  Vec3 p = t->position();
  float angle = t->rotation() * kDegToRad;
  b2Vec2 at = body_->GetPosition();
  // A new version alone is no teleport: if x, y and angle still match, as when only z changed, the
  // body is left alone.
  if (at.x == p.x && at.y == p.y && body_->GetAngle() == angle) return;
  // Game code moved the object: a teleport.
  body_->SetTransform({p.x, p.y}, angle);
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = angle;
  if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  world_->WakeAround(body_);
  // Captures the frozen coordinates at the new place; otherwise AfterStep would pull the body back
  // to the old one.
  RebuildConstraint();
}

// Requires dt above zero, since moves are divided by it. Requests last for one call: every path
// ends in clear, so those made on a static or disabled body are dropped, not saved for later.
void RigidBody2D::BeforeStep(float dt, Vec2 gravity) {
  restoreVelocity_ = false;
  snapPosition_.reset();
  snapAngle_.reset();
  auto clear = [&] {
    movePosition_.reset();
    moveRotation_.reset();
    force_ = {};
  };
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return clear();
  const bool kinematic = body_->GetType() == b2_kinematicBody;
  b2Vec2 v = body_->GetLinearVelocity();
  float w = body_->GetAngularVelocity();
  if (movePosition_ || moveRotation_) {
    // The velocity set for a move is only borrowed for this step; AfterStep puts this one back.
    savedVelocity_ = {v.x, v.y};
    savedAngular_ = w;
    restoreVelocity_ = true;
    const b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    if (movePosition_) {
      b2Vec2 delta = ToB2(*movePosition_) - p;
      if (kinematic) {
        // Box2D clamps a step's travel: longer moves become a teleport.
        if (delta.Length() > b2_maxTranslation) {
          body_->SetTransform(ToB2(*movePosition_), a);
          delta.SetZero();
        }
        // Moving by velocity lets contacts feel the motion: 0.1 units with dt 0.02 gives a speed
        // of 5.
        v = (1 / dt) * delta;
        snapPosition_ = movePosition_;
      } else {
        // Gravity and damping act within the step: aim so that the body ends on the target.
        v = ((1 + dt * applied_.linearDamping) / dt) * delta -
            (dt * applied_.gravityScale) * ToB2(gravity);
      }
    }
    if (moveRotation_) {
      const float target = *moveRotation_ * kDegToRad;
      // The difference is not wrapped: from 10 degrees, a target of 350 means turning by +340, not
      // -20.
      float da = target - a;
      if (kinematic) {
        if (std::fabs(da) > b2_maxRotation) {
          // Reads the position again because the linear move above may have teleported the body.
          body_->SetTransform(body_->GetPosition(), target);
          da = 0;
        }
        w = da / dt;
        snapAngle_ = target;
      } else {
        // Box2D divides the velocity by (1 + dt * damping) during the step. With dt 0.5, damping 1
        // and 1 radian to go, w is 3, damping makes it 2, and half a second of that is 1 radian.
        w = (1 + dt * applied_.angularDamping) * da / dt;
      }
    }
    // A sleeping body is not integrated and would ignore the move.
    body_->SetAwake(true);
  }
  const bool frozen = applied_.freezeX || applied_.freezeY || applied_.freezeRot;
  if (frozen) {
    const b2Vec2 p = body_->GetPosition();
    if (applied_.freezeX) v.x = 0;
    if (applied_.freezeY) v.y = 0;
    if (applied_.freezeRot) w = 0;
    // The snap target gives up its frozen coordinate, or AfterStep would place the body there
    // despite the freeze.
    if (snapPosition_ && applied_.freezeX) snapPosition_->x = p.x;
    if (snapPosition_ && applied_.freezeY) snapPosition_->y = p.y;
    if (snapAngle_ && applied_.freezeRot) snapAngle_ = body_->GetAngle();
  }
  if (restoreVelocity_ || frozen) {
    body_->SetLinearVelocity(v);
    body_->SetAngularVelocity(w);
  }
  // The zero test matters because this call wakes the body; without it no dynamic body could stay
  // asleep.
  if (!kinematic && (force_.x != 0 || force_.y != 0)) body_->ApplyForceToCenter(ToB2(force_), true);
  clear();
}

void RigidBody2D::AfterStep() {
  if (!body_ || !body_->IsEnabled()) return;
  if (restoreVelocity_) {
    if (snapPosition_ || snapAngle_) {
      b2Vec2 p = snapPosition_ ? ToB2(*snapPosition_) : body_->GetPosition();
      float a = snapAngle_ ? *snapAngle_ : body_->GetAngle();
      if (p != body_->GetPosition() || a != body_->GetAngle()) body_->SetTransform(p, a);
    }
    // Whatever the step did to the velocity during a move, from gravity or impacts, is discarded
    // here.
    body_->SetLinearVelocity(ToB2(savedVelocity_));
    body_->SetAngularVelocity(savedAngular_);
  }
  if (body_->GetType() != b2_dynamicBody ||
      !(applied_.freezeX || applied_.freezeY || applied_.freezeRot))
    return;
  // The joint is soft under impacts: put the frozen coordinates back exactly.
  const b2Vec2 c = body_->GetWorldCenter();
  const float a = body_->GetAngle();
  const b2Vec2 wantC(applied_.freezeX ? frozenCenter_.x : c.x,
                     applied_.freezeY ? frozenCenter_.y : c.y);
  const float wantA = applied_.freezeRot ? frozenAngle_ : a;
  if (wantC != c || wantA != a) {
    // SetTransform takes the body's origin, while the frozen point is the centre of mass. For a
    // centre wanted at (5, 0), an angle of 90 degrees and a local centre of (1, 0), the rotated
    // offset is (0, 1) and the origin (5, -1).
    const b2Vec2 origin = wantC - b2Mul(b2Rot(wantA), body_->GetLocalCenter());
    body_->SetTransform(origin, wantA);
  }
  b2Vec2 v = body_->GetLinearVelocity();
  if (applied_.freezeX) v.x = 0;
  if (applied_.freezeY) v.y = 0;
  if (v != body_->GetLinearVelocity()) body_->SetLinearVelocity(v);
  if (applied_.freezeRot && body_->GetAngularVelocity() != 0) body_->SetAngularVelocity(0);
}

void RigidBody2D::WriteBack() {
  if (!body_ || !body_->IsEnabled() || body_->GetType() == b2_staticBody) return;
  const b2Vec2 p = body_->GetPosition();
  const float a = body_->GetAngle();
  // Exact comparison leaves the transform of a resting body untouched.
  if (p.x == writtenPosition_.x && p.y == writtenPosition_.y && a == writtenAngle_) return;
  Transform* t = transform();
  // Physics knows no z, so the object's own is kept.
  t->SetPosition({p.x, p.y, t->position().z});
  t->SetRotation(a * kRadToDeg);
  writtenPosition_ = {p.x, p.y};
  writtenAngle_ = a;
}

void RigidBody2D::SetBodyType(BodyType type) {
  bodyType = type;
  ApplySettings();
}

void RigidBody2D::SetConstraints(bool freezeX, bool freezeY, bool freezeRot) {
  freezePositionX = freezeX;
  freezePositionY = freezeY;
  freezeRotation = freezeRot;
  ApplySettings();
}

void RigidBody2D::SetSimulated(bool on) {
  simulated = on;
  ApplySettings();
}

// While a body exists it holds the true velocity; velocity_ may be out of date until DestroyBody
// refreshes it.
Vec2 RigidBody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void RigidBody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(ToB2(v));
}

float RigidBody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Calls add up until BeforeStep consumes the sum, whereas for the two move requests below the last
// call wins.
void RigidBody2D::AddForce(Vec2 force) { force_ += force; }

void RigidBody2D::MovePosition(Vec2 position) { movePosition_ = position; }

void RigidBody2D::MoveRotation(float degrees) { moveRotation_ = degrees; }

// Asks the body first, so after a step the result can be ahead of the transform until WriteBack
// runs.
Vec2 RigidBody2D::position() const {
  if (!body_) return transform()->position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float RigidBody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : transform()->rotation();
}

ZEN_REGISTER(RigidBody2D, Component) {
  // The range ends at the last enumerator, so a type added after Static needs it extended.
  type.Field("bodyType", &RigidBody2D::bodyType).Range(0, static_cast<int>(BodyType::Static));
  type.Field("gravityScale", &RigidBody2D::gravityScale);
  type.Field("linearDamping", &RigidBody2D::linearDamping);
  type.Field("angularDamping", &RigidBody2D::angularDamping);
  type.Field("freezePositionX", &RigidBody2D::freezePositionX);
  type.Field("freezePositionY", &RigidBody2D::freezePositionY);
  type.Field("freezeRotation", &RigidBody2D::freezeRotation);
  type.Field("continuousCollision", &RigidBody2D::continuousCollision);
  type.Field("simulated", &RigidBody2D::simulated);
}

}  // namespace engine
