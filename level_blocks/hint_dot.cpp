/*
 * Pulses a dot by two chained scale tweens. The pass flag is set before they start, so further
 * calls do nothing until ResetPass.
 */
#include "level_blocks/hint_dot.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"

void HintDot::UpdateWhenCollision() {
  if (pass) return;
  pass = true;
  engine::Handle<HintDot> self(this);
  engine::DoScale(transform(), {1.5f, 1.5f, 1.5f}, 0.25f).OnComplete([self] {
    if (self) engine::DoScale(self->transform(), {1, 1, 1}, 0.25f);
  });
}

ZEN_REGISTER(HintDot, engine::Component) { type.Field("pass", &HintDot::pass); }
