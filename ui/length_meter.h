#pragma once
// The length budget you can see: while the player draws, a thin bar on the in-game screen
// fills as the stroke grows toward its budget and turns to a warning colour in the last
// tenth. Its right end is where the budget ends: the level's distLimit where it sets one
// below the drawing limit, else the drawing limit itself.
#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

class Level;

class LengthMeter : public engine::Component {
  ZEN_COMPONENT(LengthMeter)
 public:
  /// World units a stroke can be drawn to at most (the line stops taking points there).
  static constexpr float DrawingLimit = 20;
  static constexpr float WarningFrom = 0.9f;

  engine::Handle<engine::GameObject> bar;  ///< shown while drawing
  engine::Handle<engine::UIRect> fill;     ///< stretched from the left by anchorMax.x
  engine::Handle<engine::UIImage> fillImage;
  engine::Color normalColor = engine::Color::FromHex("#06d6a0");
  engine::Color warningColor = engine::Color::FromHex("#ef476f");

  /// The budget of a level with this distLimit.
  static float Budget(float distLimit);
  /// How full the bar is for a stroke of `length` (0 to 1).
  static float Fraction(float length, float distLimit);

  void Awake() override;
  void Update() override;
  float fraction() const { return fraction_; }

 private:
  float fraction_ = 0;
};
