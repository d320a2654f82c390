/*
 * Builds one circle at the mapped offset, with the radius stretched by the larger axis scale: 0.5
 * under scales 2 and 3 becomes 1.5.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>

#include "engine/physics/collider_shape.h"
#include "engine/scene/type_registry.h"

namespace engine {

void CircleCollider2D::BuildShapes(ColliderShapes& shapes) const {
  const Vec2 s = shapes.AxisScale();
  shapes.AddCircle(shapes.ToBody(offset), radius * std::max(s.x, s.y));
}

void CircleCollider2D::AppendShapeKey(std::vector<float>& key) const { key.push_back(radius); }

ZEN_REGISTER(CircleCollider2D, Collider2D) { type.Field("radius", &CircleCollider2D::radius); }

}  // namespace engine
