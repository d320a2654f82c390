#pragma once
// Anything drawn with a colour and alpha (sprites, shapes, lines, UI images and texts).
// Tweens of colour and alpha work on this interface.
#include "engine/math/vec.h"

namespace engine {

class Colored {
 public:
  virtual ~Colored() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color c) = 0;
  float GetAlpha() const { return GetColor().a; }
  void SetAlpha(float a) {
    Color c = GetColor();
    c.a = a;
    SetColor(c);
  }
};

}  // namespace engine
