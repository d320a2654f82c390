/*
 * Switches off an object with the matching tag when its collider enters, and ignores an entry
 * without a collider.
 */
#include "levels/level69_drain.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

void Level69Drain::OnTriggerEnter(engine::Collider2D* other) {
  engine::GameObject* o = other ? other->gameObject() : nullptr;
  if (o && o->tag == collisionTag) o->SetActive(false);
}

ZEN_REGISTER(Level69Drain, engine::Component) {
  type.Field("collisionTag", &Level69Drain::collisionTag);
}
