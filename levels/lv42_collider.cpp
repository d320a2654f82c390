/*
 * Moves the piece toward Pos while lv42 runs, with CaughtByStroke deciding which contact hands it
 * to homing::Settle.
 */
#include "levels/lv42_collider.h"

#include "engine/physics/circle_collider.h"
#include "engine/scene/game_object.h"
#include "levels/caught_by_stroke.h"
#include "levels/homing.h"

void Lv42Collider::Awake() { speed = kHomingSpeed; }

void Lv42Collider::Update() {
  // An empty lv42 or a cleared isRun skips the step, so the piece gets no homing that frame.
  if (lv42 && lv42->isRun) homing::Step(*transform(), Pos, speed);
}

void Lv42Collider::OnContactEnter(const engine::Contact& contact) {
  if (CaughtByStroke(contact))
    homing::Settle(*this, gameObject()->GetComponent<engine::CircleCollider2D>(), speed, sp, flash);
}

ZEN_REGISTER(Lv42Collider, engine::Component) {
  type.Field("lv42", &Lv42Collider::lv42);
  type.Field("Pos", &Lv42Collider::Pos);
  type.Field("flash", &Lv42Collider::flash);
  type.Field("speed", &Lv42Collider::speed);
  type.Field("sp", &Lv42Collider::sp);
}
