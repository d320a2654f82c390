/*
 * Keeps a flag for a box in the trigger area, set on entry while the level is undecided.
 */
#include "level_blocks/trigger.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void Trigger::OnTriggerEnter(engine::Collider2D* other) {
  if (!TagIs(other->gameObject(), tags::kBox)) return;
  Level* level = CurrentLevel();
  if (level && !level->isPlay) isTrigger = true;
}

void Trigger::OnTriggerExit(engine::Collider2D* other) {
  // Exits count whatever the level's state, so the flag can still drop after the verdict.
  if (TagIs(other->gameObject(), tags::kBox)) isTrigger = false;
}

ZEN_REGISTER(Trigger, engine::Component) { type.Field("isTrigger", &Trigger::isTrigger); }
