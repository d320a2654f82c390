/*
 * Funnels area entries and contacts into Touched, so both kinds of hazard follow one rule: a
 * character makes the current level lose, and anything else is ignored.
 */
#include "level_blocks/level_trigger_lose.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void LevelTriggerLose::OnTriggerEnter(engine::Collider2D* other) { Touched(other->gameObject()); }

void LevelTriggerLose::OnContactEnter(const engine::Contact& contact) { Touched(contact.other); }

void LevelTriggerLose::Touched(const engine::GameObject* other) {
  if (!TagIs(other, tags::kCharacter)) return;
  if (Level* level = CurrentLevel()) level->LevelActionLose();
}

ZEN_REGISTER(LevelTriggerLose, engine::Component) {}
