/*
 * Steps the piece toward Pos in Update while lv35 runs, until a box contact passes both the tag
 * and the checkpoint test and goes to homing::Settle.
 */
#include "levels/lv35_collider.h"

#include "core/tags.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/game_object.h"
#include "level_blocks/current_level.h"
#include "levels/homing.h"

void Lv35Collider::Awake() { speed = 4; }

void Lv35Collider::Update() {
  if (lv35 && lv35->isRun) homing::Step(*transform(), Pos, speed);
}

// A contact before the stroke passed every checkpoint does not catch the piece.
void Lv35Collider::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox)) return;
  Level* level = CurrentLevel();
  // Leaving here changes nothing on the piece, so a later contact can still catch it.
  if (!level || !level->PassAllTrigger()) return;
  homing::Settle(*this, gameObject()->GetComponent<engine::CircleCollider2D>(), speed, sp, flash);
}

ZEN_REGISTER(Lv35Collider, engine::Component) {
  type.Field("lv35", &Lv35Collider::lv35);
  type.Field("Pos", &Lv35Collider::Pos);
  type.Field("flash", &Lv35Collider::flash);
  type.Field("speed", &Lv35Collider::speed);
  type.Field("sp", &Lv35Collider::sp);
}
