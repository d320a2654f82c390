/*
 * Drives a scene through fixed steps and builds the objects physics tests need. Box and Ball
 * create their objects in the scene, and Listen points an added EventLog at the fixture's vector,
 * so lines written during Step gather there until TakeLog empties it.
 */
#include "tests/engine/physics_fixture.h"

#include "engine/scene/type_registry.h"

namespace engine {

void EventLog::OnContactEnter(const Contact& c) {
  // The contact is kept even when `log` is null, so a listener can be used without a shared log.
  lastContact = c;
  if (log) log->push_back(gameObject()->name + " contact " + c.other->name);
}

void EventLog::OnTriggerEnter(Collider2D* other) {
  if (log) log->push_back(gameObject()->name + " enter " + other->gameObject()->name);
  if (onEnter) onEnter(other);
}

void EventLog::OnTriggerExit(Collider2D* other) {
  if (log) log->push_back(gameObject()->name + " exit " + other->gameObject()->name);
  if (onExit) onExit(other);
}

ZEN_REGISTER(EventLog, Component) {}

void PhysicsTest::Step(int steps) {
  for (int i = 0; i < steps; ++i) {
    scene.RunStarts();
    scene.RunFixedUpdate();
    world().Step(Clock::kFixedDeltaTime);
    // Flushing inside the loop means an object destroyed in one step is gone before the next step
    // of the same call.
    scene.FlushDestroyed();
  }
}

GameObject* PhysicsTest::Box(const std::string& name, Vec2 pos, Vec2 size, bool withBody,
                             BodyType type, bool trigger) {
  GameObject* o = scene.CreateObject(name);
  o->transform()->SetPosition({pos.x, pos.y, 0});
  if (withBody) o->AddComponent<RigidBody2D>()->SetBodyType(type);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

GameObject* PhysicsTest::Ball(const std::string& name, Vec2 pos, float radius, BodyType type,
                              bool trigger) {
  GameObject* o = scene.CreateObject(name);
  o->transform()->SetPosition({pos.x, pos.y, 0});
  o->AddComponent<RigidBody2D>()->SetBodyType(type);
  auto* c = o->AddComponent<CircleCollider2D>();
  c->radius = radius;
  c->isTrigger = trigger;
  return o;
}

EventLog* PhysicsTest::Listen(GameObject* o) {
  auto* l = o->AddComponent<EventLog>();
  l->log = &log;
  return l;
}

std::vector<std::string> PhysicsTest::TakeLog() {
  std::vector<std::string> out;
  // Swapping empties `log` in place; its address stays the same, so the pointers held by listeners
  // remain valid.
  out.swap(log);
  return out;
}

}  // namespace engine
