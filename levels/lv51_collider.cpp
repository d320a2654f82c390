/*
 * Homes on Pos while lv51 runs and settles the piece on a contact that CaughtByStroke accepts.
 */
#include "levels/lv51_collider.h"

#include "engine/physics/circle_collider.h"
#include "engine/scene/game_object.h"
#include "levels/caught_by_stroke.h"
#include "levels/homing.h"

void Lv51Collider::Awake() { speed = kHomingSpeed; }

void Lv51Collider::Update() {
  if (lv51 && lv51->isRun) homing::Step(*transform(), Pos, speed);
}

void Lv51Collider::OnContactEnter(const engine::Contact& contact) {
  // A refused contact alters neither speed nor look here, so homing goes on and the next contact
  // is judged afresh.
  if (CaughtByStroke(contact))
    homing::Settle(*this, gameObject()->GetComponent<engine::CircleCollider2D>(), speed, sp, flash);
}

ZEN_REGISTER(Lv51Collider, engine::Component) {
  type.Field("lv51", &Lv51Collider::lv51);
  type.Field("Pos", &Lv51Collider::Pos);
  type.Field("flash", &Lv51Collider::flash);
  type.Field("speed", &Lv51Collider::speed);
  type.Field("sp", &Lv51Collider::sp);
}
