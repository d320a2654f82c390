/*
 * Waits for the holder to become dynamic, then computes position and tilt from the time flown and
 * the start position, so no error adds up between frames.
 */
#include "level_blocks/float_away.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/time/clock.h"

void FloatAway::Start() { start_ = transform()->localPosition(); }

void FloatAway::Update() {
  if (!isFlying) {
    // Checked until the flight begins; afterwards the holder no longer matters.
    if (!holder || holder->bodyType != engine::BodyType::Dynamic) return;
    isFlying = true;
  }
  flown += engine::Time::deltaTime();
  float up = speed * flown;
  transform()->SetLocalPosition(
      {start_.x + sway * std::sin(flown * 2.5f), start_.y + up, start_.z});
  transform()->SetLocalRotation(8 * std::sin(flown * 2.5f + 1));
  // With the defaults, 6 units at 1.6 per second take 3.75 s.
  if (up >= height) gameObject()->SetActive(false);
}

ZEN_REGISTER(FloatAway, engine::Component) {
  type.Field("holder", &FloatAway::holder);
  type.Field("speed", &FloatAway::speed);
  type.Field("sway", &FloatAway::sway);
  type.Field("height", &FloatAway::height);
  type.Field("isFlying", &FloatAway::isFlying);
  type.Field("flown", &FloatAway::flown);
}
