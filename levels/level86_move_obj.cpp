/*
 * Moves a platform back and forth between two turning points.
 */
#include "levels/level86_move_obj.h"

#include "levels/steps.h"

void Level86MoveObj::FixedUpdate() {
  if (!rb) return;
  steps::PhysicsMoveBy(rb, {direction == 1 ? kStep : -kStep, 0});
  float x = rb->position().x;
  // The turn sets a fixed direction instead of negating it, so a platform still beyond the point
  // one step later keeps heading back.
  if (left && x < left->position().x && direction == -1) direction = 1;
  if (right && x > right->position().x && direction == 1) direction = -1;
}

ZEN_REGISTER(Level86MoveObj, engine::Component) {
  type.Field("rb", &Level86MoveObj::rb);
  type.Field("left", &Level86MoveObj::left);
  type.Field("right", &Level86MoveObj::right);
  type.Field("direction", &Level86MoveObj::direction);
}
