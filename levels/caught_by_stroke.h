#pragma once
// When a homing piece of levels 42, 51 and 57 counts as caught by the stroke.
#include "core/tags.h"
#include "engine/scene/component.h"
#include "level_blocks/current_level.h"

/// Units per second of the homing pieces from their creation on.
inline constexpr float kHomingSpeed = 4;

/// The other body is tagged "box" and the current level's stroke passed every checkpoint.
inline bool CaughtByStroke(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox)) return false;
  Level* level = CurrentLevel();
  return level && level->PassAllTrigger();
}
