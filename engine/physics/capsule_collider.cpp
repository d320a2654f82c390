/*
 * Builds a capsule from a box and two circles, or one disc when it is no longer than wide. It also
 * computes the mass itself and passes it on through SetMass, since summing the overlapping shapes
 * would count area twice.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider_shape.h"
#include "engine/scene/type_registry.h"

namespace engine {

void CapsuleCollider2D::BuildShapes(ColliderShapes& shapes) const {
  const Affine& m = shapes.toBody();
  const Vec2 s = shapes.AxisScale();
  // Unit directions of the local axes in the body frame; a zero scale takes a fixed axis instead
  // of dividing by zero.
  const Vec2 u = s.x > 0 ? Vec2(m.a, m.b) / s.x : Vec2(1, 0);
  const Vec2 v = s.y > 0 ? Vec2(m.c, m.d) / s.y : Vec2(0, 1);
  const float w = std::fabs(size.x) * s.x, h = std::fabs(size.y) * s.y;
  const bool vertical = direction == CapsuleDirection::Vertical;
  const float along = vertical ? h : w, across = vertical ? w : h;
  // A vertical 0.5 by 1 capsule at scale 1 gets r = 0.25 and half = 0.25.
  const float r = 0.5f * std::min(along, across);  // the shape stays inside its size
  const float half = 0.5f * along - r;             // half the straight part
  const Vec2 axis = vertical ? v : u, side = vertical ? u : v;
  const Vec2 c = shapes.ToBody(offset);
  // Written as a negation so that a NaN radius also leaves without shapes.
  if (!(r > 0) || !std::isfinite(r + half)) return;

  // Mass of the true capsule, about its centre, then moved to the body origin.
  const float rho = std::isfinite(density) ? std::max(density, 0.f) : 0;
  const float pi = b2_pi;
  float mass, inertia;
  if (half > 0) {
    const float mRect = rho * 4 * r * half;
    const float mHalf = rho * 0.5f * pi * r * r;
    const float d = 4 * r / (3 * pi);  // half-disc centroid from its flat side
    // Moves the half-disc's inertia from its flat side to its centroid, then out to the capsule's
    // centre, half + d away.
    const float halfDisc = 0.5f * mHalf * r * r - mHalf * d * d + mHalf * (half + d) * (half + d);
    mass = mRect + 2 * mHalf;
    inertia = mRect * (4 * r * r + 4 * half * half) / 12 + 2 * halfDisc;
    shapes.AddPolygon({c - axis * half - side * r, c - axis * half + side * r,
                       c + axis * half + side * r, c + axis * half - side * r});
    shapes.AddCircle(c + axis * half, r);
    shapes.AddCircle(c - axis * half, r);
  } else {
    mass = rho * pi * r * r;
    inertia = 0.5f * mass * r * r;
    shapes.AddCircle(c, r);
  }
  shapes.SetMass({mass, {c.x, c.y}, inertia + mass * Vec2::Dot(c, c)});
}

void CapsuleCollider2D::AppendShapeKey(std::vector<float>& key) const {
  key.insert(key.end(), {size.x, size.y, static_cast<float>(direction)});
}

ZEN_REGISTER(CapsuleCollider2D, Collider2D) {
  type.Field("size", &CapsuleCollider2D::size);
  type.Field("direction", &CapsuleCollider2D::direction)
      .Range(0, static_cast<int>(CapsuleDirection::Horizontal));
}

}  // namespace engine
