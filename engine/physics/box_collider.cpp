/*
 * Builds a box as one polygon, mapping each corner into the body frame separately so that rotation
 * and uneven scale carry over.
 */
#include "engine/physics/box_collider.h"

#include "engine/physics/collider_shape.h"
#include "engine/scene/type_registry.h"

namespace engine {

void BoxCollider2D::BuildShapes(ColliderShapes& shapes) const {
  const Vec2 h = size * 0.5f;
  shapes.AddPolygon(
      {shapes.ToBody(offset + Vec2(-h.x, -h.y)), shapes.ToBody(offset + Vec2(h.x, -h.y)),
       shapes.ToBody(offset + Vec2(h.x, h.y)), shapes.ToBody(offset + Vec2(-h.x, h.y))});
}

// The offset is missing here because the base ShapeKey already adds it.
void BoxCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.push_back(size.x);
  key.push_back(size.y);
}

ZEN_REGISTER(BoxCollider2D, Collider2D) { type.Field("size", &BoxCollider2D::size); }

}  // namespace engine
