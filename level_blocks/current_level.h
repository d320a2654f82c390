#pragma once
// The level in play, as every building block reaches it: through the game controller,
// never through a stored reference.
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/scene/game_object.h"

/// The current level, or null between levels.
inline Level* CurrentLevel() {
  GameController* gc = GameController::instance.Get();
  return gc ? gc->currentLevel.Get() : nullptr;
}

/// The other object of an event carries exactly this tag.
inline bool TagIs(const engine::GameObject* other, const char* tag) {
  return other && other->CompareTag(tag);
}
