/*
 * Update polls the game each frame: while a stroke is being drawn it turns the level's stroke
 * length and limit into a fraction, then applies that to the bar's width and colour. The static
 * helpers hold the arithmetic and read no component state.
 */
#include "ui/length_meter.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/level.h"
#include "ui/ui_controller.h"

float LengthMeter::Budget(float distLimit) {
  // A distLimit of 0, below 0, or 20 and above gives 20, so the result is positive and Fraction
  // can divide by it.
  return distLimit > 0 && distLimit < DrawingLimit ? distLimit : DrawingLimit;
}

float LengthMeter::Fraction(float length, float distLimit) {
  // With a distLimit of 12, a length of 9 gives 0.75 and a length of 15 is held at 1.
  return std::clamp(length / Budget(distLimit), 0.f, 1.f);
}

void LengthMeter::Awake() {
  if (bar) bar->SetActive(false);
}

void LengthMeter::Update() {
  GameController* gc = GameController::instance.Get();
  UIController* ui = UIController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  const bool drawing = level && ui && ui->currentState == UIController::State::Play &&
                       gc->isMousePressed && level->dist > 0;
  if (bar && bar->activeSelf() != drawing) bar->SetActive(drawing);
  // When no stroke is drawn, fraction_ keeps the value of the last one.
  if (!drawing) return;
  fraction_ = Fraction(level->dist, level->distLimit);
  if (engine::UIRect* f = fill.Get()) f->anchorMax.x = fraction_;
  if (engine::UIImage* img = fillImage.Get())
    img->color = fraction_ >= WarningFrom ? warningColor : normalColor;
}

ZEN_REGISTER(LengthMeter, engine::Component) {
  type.Field("bar", &LengthMeter::bar);
  type.Field("fill", &LengthMeter::fill);
  type.Field("fillImage", &LengthMeter::fillImage);
  type.Field("normalColor", &LengthMeter::normalColor);
  type.Field("warningColor", &LengthMeter::warningColor);
}
