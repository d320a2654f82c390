#pragma once
// Filled and outlined vector shapes in the object's local space: a polygon (any simple
// one, concave included), a circle, a rounded rectangle or a capsule.
#include <vector>

#include "engine/render/drawable.h"

namespace engine {

enum class ShapeKind { Polygon, Circle, RoundedRect, Capsule };

template <>
struct FieldCodec<ShapeKind> {
  static const char* Name() { return "shape kind"; }
  static bool Read(const nlohmann::json& j, ShapeKind& v, const LoadContext&, std::string* err);
  static nlohmann::json Write(const ShapeKind& v);
  static void Copy(const ShapeKind& s, ShapeKind& d, const RemapTable&) { d = s; }
};

class ShapeRenderer final : public Drawable {
  ZEN_COMPONENT(ShapeRenderer)

 public:
  ShapeKind kind = ShapeKind::Circle;
  std::vector<Vec2> points;   ///< polygon corners, local units, in order
  Vec2 size{1, 1};            ///< rounded rectangle and capsule: width, height (local units)
  float radius = 0.5f;        ///< circle radius, local units
  float cornerRadius = 0.1f;  ///< rounded rectangle corners, local units
  bool filled = true;
  Color fillColor = Color::White();
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  ///< world units; 0 draws no outline

  void Draw(DrawContext& ctx) override;
  /// The outline in local units (the capsule's round ends are on its longer axis).
  void Outline(float pixelsPerLocalUnit, std::vector<Vec2>& out) const;
};

}  // namespace engine
