/*
 * Starts one endless slide that jumps back to its start after each run; without Pos nothing moves.
 */
#include "level_blocks/move_hint.h"

#include "engine/tween/tweens.h"

void MoveHint::Start() {
  if (t == 0) t = 1.35f;
  if (!Pos) return;
  engine::DoMove(transform(), Pos->position(), t).SetLoops(-1, engine::LoopType::Restart);
}

ZEN_REGISTER(MoveHint, engine::Component) {
  type.Field("Pos", &MoveHint::Pos);
  type.Field("t", &MoveHint::t);
}
