/*
 * Cuts the offset outline into convex pieces in local coordinates, then maps each piece to the
 * body frame for AddPolygon to check.
 */
#include "engine/physics/polygon_collider.h"

#include "engine/physics/collider_shape.h"
#include "engine/physics/polygon_decompose.h"
#include "engine/scene/type_registry.h"

namespace engine {

void PolygonCollider2D::BuildShapes(ColliderShapes& shapes) const {
  if (points.size() < 3) return;
  std::vector<Vec2> outline;
  outline.reserve(points.size());
  for (Vec2 p : points) outline.push_back(p + offset);
  for (std::vector<Vec2>& piece : DecomposeOutline(outline)) {
    // A mirroring transform reverses the winding of a piece; the hull taken in MakeSafePolygon
    // puts it back.
    for (Vec2& p : piece) p = shapes.ToBody(p);
    shapes.AddPolygon(piece);
  }
}

void PolygonCollider2D::AppendShapeKey(std::vector<float>& key) const {
  for (Vec2 p : points) {
    key.push_back(p.x);
    key.push_back(p.y);
  }
}

ZEN_REGISTER(PolygonCollider2D, Collider2D) { type.Field("points", &PolygonCollider2D::points); }

}  // namespace engine
