/*
 * Runs the Box2D world in fixed steps and carries state between it and the scene. Step takes in
 * scene changes, simulates, writes the poses back and only then delivers events, so handlers see
 * the finished poses. Components are held through handles that can go empty at any time, which is
 * why the loops check each one. Events name colliders by id, and the id map keeps its entry until
 * Forget, even after Unregister.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene), world_(std::make_unique<b2World>(b2Vec2(kGravity.x, kGravity.y))) {
  world_->SetContactListener(&tracker_);
  // A default body definition is static, so the anchor stays where it is.
  b2BodyDef anchor;
  anchor_ = world_->CreateBody(&anchor);
}

PhysicsWorld::~PhysicsWorld() {
  // The scene normally removes every component first; anything still registered forgets the
  // Box2D objects that go with the world.
  for (auto& h : bodies_)
    if (RigidBody2D* rb = h.Get()) {
      rb->body_ = nullptr;
      rb->joint_ = nullptr;
      rb->colliders_.clear();
      rb->world_ = nullptr;
    }
  for (auto& h : colliders_)
    if (Collider2D* c = h.Get()) {
      c->fixtures_.clear();
      c->body_ = nullptr;
      c->staticBody_ = nullptr;
      c->owner_.Reset();
      c->world_ = nullptr;
    }
  world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

void PhysicsWorld::Register(RigidBody2D* body) { bodies_.emplace_back(body); }

void PhysicsWorld::Unregister(RigidBody2D* body) {
  // The handle is emptied and its slot kept, so a loop running over the list keeps its place;
  // SyncFromScene removes empty slots later.
  for (auto& h : bodies_)
    if (h == body) h.Reset();
}

void PhysicsWorld::Register(Collider2D* collider) {
  // Id 0 means none given yet. A collider that registers again keeps its first id, so queued
  // events still refer to it.
  if (collider->id_ == 0) {
    collider->id_ = nextId_++;
    byId_.emplace(collider->id_, Handle<Collider2D>(collider));
  }
  colliders_.emplace_back(collider);
}

void PhysicsWorld::Unregister(Collider2D* collider) {
  for (auto& h : colliders_)
    if (h == collider) h.Reset();
}

void PhysicsWorld::Forget(Collider2D* collider) { byId_.erase(collider->id_); }

Collider2D* PhysicsWorld::FindCollider(uint32_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second.Get();
}

// A rigid body without a Box2D body is passed over, and the search goes on to its ancestors.
RigidBody2D* PhysicsWorld::NearestBody(const GameObject* object) const {
  for (const GameObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<RigidBody2D*>(c.get()); rb && rb->body_) return rb;
  return nullptr;
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) { return world_->CreateBody(&def); }

void PhysicsWorld::DestroyBody(b2Body* body) {
  // Must come before the destruction, which takes the contact list with it.
  WakeTouching(body);
  world_->DestroyBody(body);
}

void PhysicsWorld::WakeTouching(b2Body* body) {
  for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

void PhysicsWorld::WakeAround(b2Body* body) {
  // A disabled body has no broad-phase proxies, so its fixtures have no bounds to read.
  if (!body->IsEnabled()) return;
  if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
  b2AABB box;
  bool any = false;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (any) {
      box.Combine(f->GetAABB(0));
    } else {
      // A b2AABB starts uninitialized, so the first fixture sets the box and the later ones extend
      // it.
      box = f->GetAABB(0);
      any = true;
    }
  }
  if (!any) return;
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* f) override {
      if (f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
      // Returning true keeps the query going to the next fixture.
      return true;
    }
  } waker;
  world_->QueryAABB(&waker, box);
}

bool PhysicsWorld::Matches(const Collider2D* collider, uint32_t mask) const {
  // Moves the layer's bit to the lowest place: layer 3 with mask 8 gives 1, with mask 4 it gives
  // 0. The & 31 keeps the shift within the width of the mask.
  return (mask >> (collider->gameObject()->layer & 31)) & 1u;
}

void PhysicsWorld::SyncFromScene() {
  std::erase_if(bodies_, [](const Handle<RigidBody2D>& h) { return !h; });
  std::erase_if(colliders_, [](const Handle<Collider2D>& h) { return !h; });
  // Bodies go before colliders, since NearestBody finds only rigid bodies that already have a
  // Box2D body.
  for (auto& h : bodies_)
    if (RigidBody2D* rb = h.Get()) rb->Sync();
  for (auto& h : colliders_)
    if (Collider2D* c = h.Get()) c->Sync();
}

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is turned away along with zero and negative steps.
  if (!(dt > 0)) return;
  SyncFromScene();
  moved_.clear();
  const Vec2 g = gravity();
  for (auto& h : bodies_) {
    RigidBody2D* rb = h.Get();
    if (!rb) continue;
    // The pose is saved before anything moves the body in this step. Static and disabled bodies
    // are left out because the simulation does not move them.
    if (rb->body_ && rb->body_->IsEnabled() && rb->body_->GetType() != b2_staticBody)
      moved_.push_back({rb->body_, rb->body_->GetTransform()});
    rb->BeforeStep(dt, g);
  }
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  // Raised after the simulation and before delivery. A rebuild during the sync ahead of step 5 is
  // stamped 4, so its exit falls due after step 6, which gives steps 5 and 6 the chance to report
  // the pair touching again.
  tracker_.SetStepCount(++steps_);
  for (auto& h : bodies_)
    if (RigidBody2D* rb = h.Get()) rb->AfterStep();
  FindTriggerCrossings();
  WriteBack();
  tracker_.DeliverAll(Deliverer());
}

void PhysicsWorld::WriteBack() {
  // Parents first, so that a nested body is placed under its parent's new pose.
  writeOrder_.clear();
  for (auto& h : bodies_)
    if (RigidBody2D* rb = h.Get(); rb && rb->body_) {
      int depth = 0;
      for (const GameObject* o = rb->gameObject()->parent(); o; o = o->parent()) ++depth;
      writeOrder_.emplace_back(depth, rb);
    }
  // The stable sort keeps registration order among bodies of equal depth, so the order of writes
  // is repeatable.
  std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [depth, rb] : writeOrder_) rb->WriteBack();
  // Versions are noted in a second pass, once every pose is written, in case placing one body
  // changes the transform version of another.
  for (auto& [depth, rb] : writeOrder_) rb->seenVersion_ = rb->transform()->version();
}

ContactTracker::Deliver PhysicsWorld::Deliverer() {
  return [this](const PairEvent& e) { Dispatch(e); };
}

void PhysicsWorld::Dispatch(const PairEvent& e) {
  Handle<Collider2D> a(FindCollider(e.a)), b(FindCollider(e.b));
  if (!a || !b) return;  // one of them is gone: nothing can be named
  DispatchSide(a, b, e, false);
  DispatchSide(b, a, e, true);
}

void PhysicsWorld::DispatchSide(const Handle<Collider2D>& self, const Handle<Collider2D>& other,
                                const PairEvent& e, bool fromB) {
  if (!self || !other) return;  // a handler of the other side destroyed one of them
  // The collider's object hears it, and the body's object when that is another (an ancestor).
  std::vector<Handle<Component>> receivers;
  const GameObject* own = self->gameObject();
  const RigidBody2D* rb = self->attachedRigidbody();
  auto collect = [&](const GameObject* o) {
    for (auto& c : o->components())
      if (c.get() != o->transform()) receivers.emplace_back(c.get());
  };
  collect(own);
  if (rb && rb->gameObject() != own) collect(rb->gameObject());
  // The receivers were gathered beforehand as handles, because a handler may add, remove or
  // destroy components while this loop runs.
  for (auto& h : receivers) {
    Component* c = h.Get();
    Collider2D* me = self.Get();
    Collider2D* them = other.Get();
    // Losing either collider ends the whole delivery, while a receiver that is gone, disabled or
    // being destroyed is only skipped.
    if (!me || !them) return;
    if (!c || !c->isActiveAndEnabled() || c->gameObject()->isDestroying()) continue;
    switch (e.kind) {
      case PairEvent::ContactEnter: {
        Contact contact;
        contact.other = them->gameObject();
        contact.otherCollider = them;
        contact.thisCollider = me;
        // The stored normal points from a towards b. Flipping it for b gives each side a normal
        // from its own collider towards the other: (0, 1) for a becomes (0, -1) for b.
        const float s = fromB ? -1.f : 1.f;
        contact.normal = {s * e.normal.x, s * e.normal.y};
        contact.pointCount = e.pointCount;
        for (int i = 0; i < e.pointCount; ++i) contact.points[i] = {e.points[i].x, e.points[i].y};
        c->OnContactEnter(contact);
        break;
      }
      case PairEvent::TriggerEnter:
        c->OnTriggerEnter(them);
        break;
      case PairEvent::TriggerExit:
        c->OnTriggerExit(them);
        break;
    }
  }
}

}  // namespace engine
