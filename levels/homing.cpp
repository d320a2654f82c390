/*
 * Advances a homing piece by one frame's step and puts it to rest once it is caught.
 */
#include "levels/homing.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "level_blocks/move_towards.h"
#include "levels/steps.h"

namespace homing {

void Step(engine::Transform& self, const engine::Handle<engine::Transform>& target, float speed) {
  if (!target) return;
  engine::Vec2 next =
      MoveTowards(self.position().xy(), target->position().xy(), speed * engine::Time::deltaTime());
  self.SetPosition({next, 0});
}

void Settle(engine::Component& piece, engine::Collider2D* own, float& speed,
            const engine::Sprite& sp, const engine::Handle<engine::Transform>& flash) {
  if (own) own->isTrigger = true;
  // The caller's own speed is changed through the reference; with a step of 0, later Step calls
  // leave x and y where they are.
  speed = 0;
  if (auto* sr = piece.gameObject()->GetComponent<engine::SpriteRenderer>()) sr->sprite = sp;
  steps::Hide(flash);
}

}  // namespace homing
