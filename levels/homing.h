#pragma once
// The shared motion of the homing pieces of levels 35 and 37: run toward a target while
// their level's run flag is set, and settle for good on a "box" contact.
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/scene/transform.h"

namespace homing {

/// Moves `self` toward `target` by at most `speed` times the frame time in x and y (never
/// past it); z becomes 0.
void Step(engine::Transform& self, const engine::Handle<engine::Transform>& target, float speed);

/// The piece has been caught: `own` turns into a trigger, `speed` drops to 0, the piece's
/// sprite renderer shows `sp` and `flash` is hidden.
void Settle(engine::Component& piece, engine::Collider2D* own, float& speed,
            const engine::Sprite& sp, const engine::Handle<engine::Transform>& flash);

}  // namespace homing
