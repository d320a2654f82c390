/*
 * Leads contacts and trigger entries into one shared flip, which swaps the picture and hides the
 * listed objects a single time.
 */
#include "level_blocks/switch.h"

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"

void Switch::OnContactEnter(const engine::Contact& contact) { Flip(contact.other); }

void Switch::OnTriggerEnter(engine::Collider2D* other) { Flip(other->gameObject()); }

void Switch::Flip(const engine::GameObject* other) {
  // Once isCollision is set, later touches end here, so an object shown again afterwards is not
  // hidden a second time.
  if (!other || other->tag != collisionTag || isCollision) return;
  isCollision = true;
  if (sr) sr->sprite = disableSprite;
  for (auto& o : hideObjs)
    if (o) o->SetActive(false);
}

ZEN_REGISTER(Switch, engine::Component) {
  type.Field("sr", &Switch::sr);
  type.Field("disableSprite", &Switch::disableSprite);
  type.Field("collisionTag", &Switch::collisionTag);
  type.Field("hideObjs", &Switch::hideObjs);
  type.Field("isCollision", &Switch::isCollision);
}
