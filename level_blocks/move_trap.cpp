/*
 * Moves the trap's body toward its target each frame while the level script's run flag is set.
 */
#include "level_blocks/move_trap.h"

#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "level_blocks/move_towards.h"

void MoveTrap::Update() {
  if (!lvMe || !lvMe->isRun || !rb || !targetPos) return;
  // At speed 4 a frame of 0.02 s allows a step of at most 0.08 units.
  engine::Vec2 next =
      MoveTowards(rb->position(), targetPos->position().xy(), speed * engine::Time::deltaTime());
  rb->MovePosition(next);
}

ZEN_REGISTER(MoveTrap, engine::Component) {
  type.Field("lvMe", &MoveTrap::lvMe);
  type.Field("rb", &MoveTrap::rb);
  type.Field("targetPos", &MoveTrap::targetPos);
  type.Field("speed", &MoveTrap::speed);
}
