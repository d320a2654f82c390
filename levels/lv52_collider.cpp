/*
 * Decides the body's fate on a box contact: held in its caught look if PassAllTrigger holds,
 * otherwise its circle is turned into a trigger.
 */
#include "levels/lv52_collider.h"

#include "core/tags.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "level_blocks/current_level.h"
#include "levels/steps.h"

void Lv52Collider::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox)) return;
  Level* level = CurrentLevel();
  // No current level counts as not passed, so it too takes the branch below.
  if (level && level->PassAllTrigger()) {
    if (auto* sr = gameObject()->GetComponent<engine::SpriteRenderer>()) sr->sprite = sp;
    steps::Hide(flash);
    steps::FreezeOwnBody(*this);
  } else if (auto* circle = gameObject()->GetComponent<engine::CircleCollider2D>()) {
    circle->isTrigger = true;
  }
}

ZEN_REGISTER(Lv52Collider, engine::Component) {
  type.Field("flash", &Lv52Collider::flash);
  type.Field("sp", &Lv52Collider::sp);
}
