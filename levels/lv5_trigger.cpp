/*
 * Declares the win for the current level when something tagged as the stroke enters; without such
 * a level nothing happens.
 */
#include "levels/lv5_trigger.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void Lv5Trigger::OnTriggerEnter(engine::Collider2D* other) {
  if (!TagIs(other->gameObject(), tags::kStroke)) return;
  if (Level* level = CurrentLevel()) level->LevelActionWin();
}

ZEN_REGISTER(Lv5Trigger, engine::Component) {}
