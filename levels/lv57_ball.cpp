/*
 * Homes on Pos while lv57 runs; an accepted contact ends the homing and makes the body dynamic.
 */
#include "levels/lv57_ball.h"

#include "engine/scene/game_object.h"
#include "levels/caught_by_stroke.h"
#include "levels/homing.h"
#include "levels/steps.h"

void Lv57Ball::Awake() { speed = kHomingSpeed; }

void Lv57Ball::Update() {
  if (lv57 && lv57->isRun) homing::Step(*transform(), Pos, speed);
}

void Lv57Ball::OnContactEnter(const engine::Contact& contact) {
  if (!CaughtByStroke(contact)) return;
  // Update keeps calling Step while lv57 runs, so without a zero speed homing would work against
  // the fall.
  speed = 0;
  steps::SetBodyType(gameObject()->GetComponent<engine::RigidBody2D>(), engine::BodyType::Dynamic);
  steps::Hide(flash);
}

ZEN_REGISTER(Lv57Ball, engine::Component) {
  type.Field("lv57", &Lv57Ball::lv57);
  type.Field("Pos", &Lv57Ball::Pos);
  type.Field("flash", &Lv57Ball::flash);
  type.Field("speed", &Lv57Ball::speed);
}
