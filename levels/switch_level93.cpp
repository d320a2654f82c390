/*
 * Funnels solid contacts and trigger entries into Flip, where isCollision acts as a latch that
 * lets the effects run a single time.
 */
#include "levels/switch_level93.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

void Switch_Level93::OnContactEnter(const engine::Contact& contact) { Flip(contact.other); }

void Switch_Level93::OnTriggerEnter(engine::Collider2D* other) { Flip(other->gameObject()); }

void Switch_Level93::Flip(const engine::GameObject* other) {
  if (!other || other->tag != collisionTag || isCollision) return;
  // Closed before the effects run, so a later contact or trigger entry, from this body or another,
  // returns at the test above.
  isCollision = true;
  if (sr) sr->sprite = disableSprite;
  for (const MoveObjAttribute& m : moveObjs) m.MoveToTarget();
}

ZEN_REGISTER(Switch_Level93, engine::Component) {
  type.Field("sr", &Switch_Level93::sr);
  type.Field("disableSprite", &Switch_Level93::disableSprite);
  type.Field("collisionTag", &Switch_Level93::collisionTag);
  type.Field("moveObjs", &Switch_Level93::moveObjs);
  type.Field("isCollision", &Switch_Level93::isCollision);
}
