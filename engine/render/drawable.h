#pragma once
// Base of everything drawn in the world (sprites, shapes, lines, texts, particles): a tint
// colour that tweens can fade, and the keys that order drawing.
#include "engine/render/renderer.h"
#include "engine/scene/colored.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class Camera;

/// What a drawable needs to draw itself for one camera.
struct DrawContext {
  Renderer& renderer;
  Affine worldToScreen;  ///< world units to pixels of the current target
  float pixelsPerUnit;   ///< pixels per world unit
};

class Drawable : public Component, public Colored {
  ZEN_COMPONENT(Drawable)

 public:
  /// Multiplies every colour the drawable draws; alpha 0 hides it.
  Color color = Color::White();
  /// Drawing order: by sortingLayer, then sortingOrder, then creation order.
  int sortingLayer = 0;
  int sortingOrder = 0;

  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }

  virtual void Draw(DrawContext& ctx) = 0;

 protected:
  /// Local coordinates of this object to pixels.
  Affine LocalToScreen(const DrawContext& ctx) const;
};

/// Component-wise product of two colours.
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
