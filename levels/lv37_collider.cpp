/*
 * Steps the piece toward Pos while lv37 runs and hands it to homing::Settle on a box contact.
 */
#include "levels/lv37_collider.h"

#include "core/tags.h"
#include "engine/physics/polygon_collider.h"
#include "engine/scene/game_object.h"
#include "level_blocks/current_level.h"
#include "levels/homing.h"

void Lv37Collider::Awake() { speed = 4; }

void Lv37Collider::Update() {
  if (lv37 && lv37->isRun) homing::Step(*transform(), Pos, speed);
}

// The tag is the sole condition: neither checkpoints nor lv37's run flag are asked, so a box
// touching before the run settles the piece too.
void Lv37Collider::OnContactEnter(const engine::Contact& contact) {
  if (!TagIs(contact.other, tags::kBox)) return;
  homing::Settle(*this, gameObject()->GetComponent<engine::PolygonCollider2D>(), speed, sp, flash);
}

ZEN_REGISTER(Lv37Collider, engine::Component) {
  type.Field("lv37", &Lv37Collider::lv37);
  type.Field("Pos", &Lv37Collider::Pos);
  type.Field("flash", &Lv37Collider::flash);
  type.Field("speed", &Lv37Collider::speed);
  type.Field("sp", &Lv37Collider::sp);
}
