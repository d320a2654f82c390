#pragma once
// The shapes of one collider in the frame of the body that carries it, each checked before it
// reaches Box2D (Debian's Box2D aborts on a degenerate polygon).
#include <box2d/box2d.h>

#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/transform.h"

namespace engine {

/// Closest two corners of a polygon piece may be, in world units (twice Box2D's weld distance).
inline constexpr float kMinPieceVertexGap = b2_linearSlop;
/// Smallest area of a polygon piece, in square world units.
inline constexpr float kMinPieceArea = 1e-5f;

/// Builds the Box2D polygon of a convex piece. False, with `shape` untouched, for a piece Box2D
/// would reject: non-finite points, fewer than 3 distinct corners, too little area.
bool MakeSafePolygon(const std::vector<Vec2>& piece, b2PolygonShape& shape);

/// Collects a collider's shapes in body coordinates.
class ColliderShapes {
 public:
  /// `toBody` maps the collider object's local coordinates (its scale included) to the body's.
  explicit ColliderShapes(const Affine& toBody) : toBody_(toBody) {}

  const Affine& toBody() const { return toBody_; }
  /// Length of the mapped local x and y axes (the object's scale relative to the body frame).
  Vec2 AxisScale() const;
  Vec2 ToBody(Vec2 local) const;

  /// Adds a convex piece given in body coordinates; a degenerate piece is skipped.
  void AddPolygon(const std::vector<Vec2>& bodyPoints);
  void AddCircle(Vec2 bodyCenter, float radius);
  /// Replaces the mass the fixtures would give (shapes that overlap on purpose).
  void SetMass(const b2MassData& mass) {
    mass_ = mass;
    hasMass_ = true;
  }

  std::vector<b2PolygonShape> polygons;
  std::vector<b2CircleShape> circles;
  bool hasMass() const { return hasMass_; }
  const b2MassData& mass() const { return mass_; }

 private:
  Affine toBody_;
  b2MassData mass_{};
  bool hasMass_ = false;
};

}  // namespace engine
