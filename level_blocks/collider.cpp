/*
 * Forwards physics events to the current level, looked up afresh for each event. Contacts count
 * for boxes and area entries for strokes; between levels both are dropped.
 */
#include "level_blocks/collider.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void Collider::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox)) return;
  if (Level* level = CurrentLevel()) level->LevelActionCollider();
}

void Collider::OnTriggerEnter(engine::Collider2D* other) {
  if (!TagIs(other->gameObject(), tags::kStroke)) return;
  if (Level* level = CurrentLevel()) level->LevelActionTrigger();
}

ZEN_REGISTER(Collider, engine::Component) {}
