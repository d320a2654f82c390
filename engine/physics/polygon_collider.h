#pragma once
// A collider with any closed outline; concave, self-touching and drawn-stroke outlines are
// split into convex pieces.
#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
  ZEN_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vec2> points;  ///< closed outline in local coordinates

  /// Replaces the outline; the shapes follow at the next physics step or cast.
  void SetPath(std::vector<Vec2> path) { points = std::move(path); }

 protected:
  void BuildShapes(ColliderShapes& shapes) const override;
  void AppendShapeKey(std::vector<float>& key) const override;
};

}  // namespace engine
