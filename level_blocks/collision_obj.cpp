/*
 * Forwards a character's contacts and area entries to two different actions of the current level.
 * The level is looked up per event, so nothing happens between levels.
 */
#include "level_blocks/collision_obj.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void CollisionObj::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kCharacter)) return;
  if (Level* level = CurrentLevel()) level->LevelActionCollider();
}

void CollisionObj::OnTriggerEnter(engine::Collider2D* other) {
  if (!TagIs(other->gameObject(), tags::kCharacter)) return;
  if (Level* level = CurrentLevel()) level->LevelActionTrigger();
}

ZEN_REGISTER(CollisionObj, engine::Component) {}
