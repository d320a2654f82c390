/*
 * Logs each contact or trigger entry, then sends both kinds through one catch step that moves a
 * matching body.
 */
#include "levels/level86_collider.h"

#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

namespace {
std::string Describe(const engine::Collider2D* c) {
  return c ? c->gameObject()->name + " (" + c->Type().name + ")" : std::string("(none)");
}
}  // namespace

void Level86Collider::OnContactEnter(const engine::Contact& contact) {
  // Logging comes before the tag test, so touches that Catch ignores are logged too.
  engine::log::Info("Contact of " + Describe(contact.thisCollider) + " with " +
                    Describe(contact.otherCollider));
  Catch(contact.other);
}

void Level86Collider::OnTriggerEnter(engine::Collider2D* other) {
  engine::log::Info(Describe(other));
  Catch(other->gameObject());
}

void Level86Collider::Catch(engine::GameObject* other) {
  if (!other || other->tag != collisionTag || !target) return;
  engine::Vec3 here = transform()->position();
  // With the catcher at x 2 and the target at y 5, the body lands at x 2, y 5, on the catcher's z.
  other->transform()->SetPosition({here.x, target->position().y, here.z});
}

ZEN_REGISTER(Level86Collider, engine::Component) {
  type.Field("collisionTag", &Level86Collider::collisionTag);
  type.Field("target", &Level86Collider::target);
}
