#include "engine/physics/collider_shape.h"

#include <cmath>

#include "engine/physics/polygon_decompose.h"

namespace engine {
namespace {

/// Area from corner differences, as Box2D computes it: far from the origin, products of
/// absolute coordinates would drown a small piece's area in rounding.
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  for (size_t i = 1; i + 1 < p.size(); ++i) a += Vec2::Cross(p[i] - p[0], p[i + 1] - p[0]);
  return 0.5f * a;
}

/// Drops one corner of the first pair closer than the gap; false when none is.
bool DropCloseCorner(std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if ((p[i] - p[j]).SqrLength() < kMinPieceVertexGap * kMinPieceVertexGap) {
        p.erase(p.begin() + static_cast<long>(j));
        return true;
      }
  return false;
}

/// Drops a corner where the outline runs nearly straight on; false when none does.
bool DropFlatCorner(std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size() && p.size() > 3; ++i) {
    Vec2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
    if (Vec2::Cross(b - a, c - b) <= 1e-4f * (b - a).Length() * (c - b).Length()) {
      p.erase(p.begin() + static_cast<long>(i));
      return true;
    }
  }
  return false;
}

}  // namespace

bool MakeSafePolygon(const std::vector<Vec2>& piece, b2PolygonShape& shape) {
  for (Vec2 q : piece)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  std::vector<Vec2> hull = ConvexHull(piece);
  while (hull.size() >= 3 && (DropCloseCorner(hull) || DropFlatCorner(hull)))
    hull = ConvexHull(hull);
  if (hull.size() < 3 || hull.size() > static_cast<size_t>(kMaxPieceVertices)) return false;
  if (Area(hull) < kMinPieceArea) return false;
  b2Vec2 v[kMaxPieceVertices];
  for (size_t i = 0; i < hull.size(); ++i) v[i].Set(hull[i].x, hull[i].y);
  shape.Set(v, static_cast<int32>(hull.size()));
  return true;
}

Vec2 ColliderShapes::AxisScale() const {
  return {std::hypot(toBody_.a, toBody_.b), std::hypot(toBody_.c, toBody_.d)};
}

Vec2 ColliderShapes::ToBody(Vec2 local) const { return toBody_.Apply(Vec3(local)).xy(); }

void ColliderShapes::AddPolygon(const std::vector<Vec2>& bodyPoints) {
  b2PolygonShape shape;
  if (MakeSafePolygon(bodyPoints, shape)) polygons.push_back(shape);
}

void ColliderShapes::AddCircle(Vec2 bodyCenter, float radius) {
  if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(bodyCenter.x) ||
      !std::isfinite(bodyCenter.y))
    return;
  b2CircleShape c;
  c.m_p.Set(bodyCenter.x, bodyCenter.y);
  c.m_radius = radius;
  circles.push_back(c);
}

}  // namespace engine
