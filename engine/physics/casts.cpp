// Line casts and point queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {
// Does not sync with the scene, so callers do that first. Ids are gathered rather than colliders
// because one collider can own several fixtures; a capsule has up to three.
std::vector<Collider2D*> PhysicsWorld::CollidersAt(Vec2 point, uint32_t mask) const {
  struct PointQuery : b2QueryCallback {
    b2Vec2 p;
    std::vector<uint32_t> ids;
    bool ReportFixture(b2Fixture* f) override {
      if (f->TestPoint(p)) ids.push_back(ColliderIdOf(f));
      return true;
    }
  } q;
  q.p.Set(point.x, point.y);
  // The tiny box only finds candidates by their bounds; TestPoint makes the exact decision.
  const b2Vec2 e(1e-3f, 1e-3f);
  world_->QueryAABB(&q, {q.p - e, q.p + e});
  // Sorting puts duplicates side by side for unique and makes the result order independent of the
  // order Box2D visits fixtures.
  std::sort(q.ids.begin(), q.ids.end());
  q.ids.erase(std::unique(q.ids.begin(), q.ids.end()), q.ids.end());
  std::vector<Collider2D*> out;
  for (uint32_t id : q.ids)
    if (Collider2D* c = FindCollider(id); c && Matches(c, mask)) out.push_back(c);
  return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  if (!point.IsFinite()) return {};
  SyncFromScene();
  return CollidersAt(point, layerMask);
}

std::vector<RaycastHit2D> PhysicsWorld::LineCastAll(Vec2 from, Vec2 to, uint32_t layerMask) {
  if (!from.IsFinite() || !to.IsFinite()) return {};
  SyncFromScene();
  const Vec2 d = to - from;
  const float length = d.Length();
  // Points from the end back to the start and serves as the normal for shapes that hold the start.
  // It is zero when both points coincide.
  const Vec2 back = length > 0 ? d * (-1 / length) : Vec2{};
  // Box2D's ray cast misses a shape that holds the start, and aborts on a zero-length ray.
  std::vector<RaycastHit2D> hits;
  for (Collider2D* c : CollidersAt(from, layerMask)) hits.push_back({c, from, back, 0});
  if (!(d.SqrLength() > 0)) return hits;

  struct Raw {
    uint32_t id;
    b2Vec2 point, normal;
    float fraction;
  };
  struct RayAll : b2RayCastCallback {
    std::vector<Raw> raw;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      raw.push_back({ColliderIdOf(f), p, n, fraction});
      return 1;  // keep going without clipping: every fixture on the segment
    }
  } cast;
  world_->RayCast(&cast, {from.x, from.y}, {to.x, to.y});
  // Equal fractions are ordered by id, so ties come out the same way whatever order the fixtures
  // were visited in.
  std::sort(cast.raw.begin(), cast.raw.end(), [](const Raw& x, const Raw& y) {
    return x.fraction < y.fraction || (x.fraction == y.fraction && x.id < y.id);
  });
  // Starting with the colliders that hold the start keeps them from being listed twice. As the raw
  // hits are sorted, each other collider keeps its nearest one: fixtures of one capsule hit at
  // 0.35 and 0.40 give a single hit at 0.35.
  std::vector<uint32_t> seen;
  for (const RaycastHit2D& h : hits) seen.push_back(h.collider->id_);
  for (const Raw& r : cast.raw) {
    if (std::find(seen.begin(), seen.end(), r.id) != seen.end()) continue;
    seen.push_back(r.id);
    Collider2D* c = FindCollider(r.id);
    if (!c || !Matches(c, layerMask)) continue;
    hits.push_back({c, {r.point.x, r.point.y}, {r.normal.x, r.normal.y}, r.fraction});
  }
  return hits;
}

// When it returns false, `min` and `max` are left untouched.
bool PhysicsWorld::SolidBounds(const RigidBody2D& body, Vec2& min, Vec2& max) {
  SyncFromScene();
  if (!body.body_ || !body.body_->IsEnabled()) return false;
  bool any = false;
  b2AABB box;
  // An inside-out box, so the first Combine yields exactly the first part.
  box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
  box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
  for (const b2Fixture* f = body.body_->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB part;
      f->GetShape()->ComputeAABB(&part, body.body_->GetTransform(), child);
      box.Combine(part);
      any = true;
    }
  }
  if (!any) return false;
  min = {box.lowerBound.x, box.lowerBound.y};
  max = {box.upperBound.x, box.upperBound.y};
  return true;
}

}  // namespace engine
