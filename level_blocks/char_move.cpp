/*
 * Passes contacts with boxes and strokes on to the current level; between levels they are dropped.
 */
#include "level_blocks/char_move.h"

#include "core/tags.h"
#include "level_blocks/current_level.h"

void CharMove::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox) && !TagIs(contact.other, tags::kStroke)) return;
  if (Level* level = CurrentLevel()) level->CharCollider();
}

ZEN_REGISTER(CharMove, engine::Component) {}
