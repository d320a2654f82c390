// Box2D leaves sensors out of its swept collision: a body fast enough to be on one side of a
// thin trigger before a step and on the other side after it is never reported. After each
// step, each moving body's fixtures are swept from their pose before the step and the pairs
// crossed on the way get an enter and an exit.
#include <box2d/b2_distance.h>

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

/// Half of the shape's thinnest width: a shape moving less than twice this per step overlaps
/// anything it passes at its start or its end pose.
float InnerRadius(const b2Shape* s) {
  if (s->GetType() == b2Shape::e_circle) return s->m_radius;
  if (s->GetType() != b2Shape::e_polygon) return 0;
  const auto* p = static_cast<const b2PolygonShape*>(s);
  float r = b2_maxFloat;
  for (int i = 0; i < p->m_count; ++i)
    r = std::min(r, b2Dot(p->m_normals[i], p->m_vertices[i] - p->m_centroid));
  return r + p->m_radius;
}

/// Whether any fixture of collider `idA` on `a` (placed at `xfA`) overlaps any of `idB` on `b`.
bool Overlaps(const b2Body* a, uint32_t idA, const b2Transform& xfA, const b2Body* b,
              uint32_t idB) {
  for (const b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext()) {
    if (ColliderIdOf(fa) != idA) continue;
    b2AABB boxA;
    fa->GetShape()->ComputeAABB(&boxA, xfA, 0);
    for (const b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext())
      if (ColliderIdOf(fb) == idB && b2TestOverlap(boxA, fb->GetAABB(0)) &&
          b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, xfA, b->GetTransform()))
        return true;
  }
  return false;
}

bool Sweeps(const b2Fixture* mover, const b2Transform& before, const b2Vec2& travel,
            const b2Fixture* other) {
  b2ShapeCastInput in;
  in.proxyA.Set(other->GetShape(), 0);
  in.proxyB.Set(mover->GetShape(), 0);
  in.transformA = other->GetBody()->GetTransform();
  in.transformB = before;
  in.translationB = travel;
  b2ShapeCastOutput out;
  return b2ShapeCast(&out, &in) && out.lambda <= 1;
}

}  // namespace

void PhysicsWorld::FindTriggerCrossings() {
  struct Candidates : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } query;
  enum class Verdict { Rejected, Crossed, Open };
  std::vector<std::pair<uint64_t, Verdict>> pairs;
  for (const MovedBody& m : moved_) {
    b2Body* body = m.body;
    if (!body->IsEnabled()) continue;
    const b2Transform now = body->GetTransform();
    const b2Vec2 travel = now.p - m.before.p;
    const float distance = travel.Length();
    if (distance <= b2_linearSlop) continue;
    pairs.clear();
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (2 * InnerRadius(f->GetShape()) >= distance) continue;
      b2AABB box, end;
      f->GetShape()->ComputeAABB(&box, m.before, 0);
      f->GetShape()->ComputeAABB(&end, now, 0);
      box.Combine(end);
      query.found.clear();
      world_->QueryAABB(&query, box);
      for (b2Fixture* s : query.found) {
        b2Body* other = s->GetBody();
        if (other == body || (!f->IsSensor() && !s->IsSensor())) continue;
        // The pairs Box2D itself reports: at least one dynamic body.
        if (body->GetType() != b2_dynamicBody && other->GetType() != b2_dynamicBody) continue;
        const uint32_t mine = ColliderIdOf(f), theirs = ColliderIdOf(s);
        const uint64_t key = PairKey(mine, theirs);
        auto it = std::find_if(pairs.begin(), pairs.end(), [&](auto& p) { return p.first == key; });
        if (it == pairs.end()) {
          // Pairs touching at either end are Box2D's to report.
          bool reported = tracker_.Touching(mine, theirs) ||
                          Overlaps(body, mine, m.before, other, theirs) ||
                          Overlaps(body, mine, now, other, theirs);
          pairs.emplace_back(key, reported ? Verdict::Rejected : Verdict::Open);
          it = pairs.end() - 1;
        }
        if (it->second != Verdict::Open || !Sweeps(f, m.before, travel, s)) continue;
        it->second = Verdict::Crossed;
        tracker_.AddCrossing(mine, theirs);
      }
    }
  }
}

}  // namespace engine
