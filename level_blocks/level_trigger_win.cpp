/*
 * Asks the current level for a win when a character enters; other objects are ignored, as are
 * entries between levels.
 */
#include "level_blocks/level_trigger_win.h"

#include "core/tags.h"
#include "engine/physics/collider.h"
#include "level_blocks/current_level.h"

void LevelTriggerWin::OnTriggerEnter(engine::Collider2D* other) {
  if (!TagIs(other->gameObject(), tags::kCharacter)) return;
  if (Level* level = CurrentLevel()) level->LevelActionWin();
}

ZEN_REGISTER(LevelTriggerWin, engine::Component) {}
