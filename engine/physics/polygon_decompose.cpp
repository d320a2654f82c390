/*
 * Splits an outline into convex pieces, each returned as a counter-clockwise hull. An outline
 * whose facing points lie one constant width apart is a ribbon and is cut straight into quads. Any
 * other outline is cleaned, cut into triangles by ear clipping and merged across shared edges. Ear
 * clipping takes a positive turn as convex, so it relies on the counter-clockwise order that
 * CleanLoop sets up.
 */
#include "engine/physics/polygon_decompose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {

/// Relative width below which a ribbon rung counts as pinched, and the width tolerance.
constexpr float kRungTolerance = 1e-3f;

// Twice the signed area of the triangle, positive when o, a, b turn counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Point i faces point m - 1 - i, so 8 points form the rungs 0-7, 1-6, 2-5 and 3-4. Every rung that
// is finite and not pinched must match the widest one within the tolerance, and at least two such
// rungs are needed.
bool IsRibbon(const std::vector<Vec2>& p) {
  const size_t m = p.size();
  if (m < 6 || m % 2 != 0) return false;
  const size_t n = m / 2;
  float width = 0;
  for (size_t i = 0; i < n; ++i) {
    float l = Vec2::Distance(p[i], p[m - 1 - i]);
    if (std::isfinite(l)) width = std::max(width, l);
  }
  if (!(width > 0)) return false;
  int full = 0;
  for (size_t i = 0; i < n; ++i) {
    float l = Vec2::Distance(p[i], p[m - 1 - i]);
    if (!std::isfinite(l) || l <= kRungTolerance * width) continue;  // pinched
    if (std::fabs(l - width) > kRungTolerance * width) return false;
    ++full;
  }
  return full >= 2;
}

void AddHull(std::vector<Vec2> points, std::vector<std::vector<Vec2>>& pieces) {
  auto hull = ConvexHull(std::move(points));
  if (hull.size() >= 3) pieces.push_back(std::move(hull));
}

/// A concave quad (one reflex corner, where a stroke turns) is cut along the diagonal from
/// that corner, so the pieces cover it exactly; a quad that crosses itself (where the stroke
/// folds back) becomes its hull.
void AddQuad(const std::array<Vec2, 4>& q, std::vector<std::vector<Vec2>>& pieces) {
  int positive = 0, negative = 0, reflex = -1;
  float turn[4];
  for (int i = 0; i < 4; ++i) {
    turn[i] = Cross(q[(i + 3) % 4], q[i], q[(i + 1) % 4]);
    positive += turn[i] > 0;
    negative += turn[i] < 0;
  }
  // Three turns one way and one the other mean a single reflex corner, whichever way the quad
  // winds: with three positive turns the negative one is picked. A quad that crosses itself has
  // two of each, and a zero turn makes the sum less than 4, so both go to the hull.
  if (positive + negative == 4 && std::min(positive, negative) == 1)
    for (int i = 0; i < 4; ++i)
      if ((turn[i] > 0) == (positive == 1)) reflex = i;
  if (reflex < 0) return AddHull({q.begin(), q.end()}, pieces);
  const Vec2 r = q[reflex], a = q[(reflex + 1) % 4], b = q[(reflex + 2) % 4],
             c = q[(reflex + 3) % 4];
  AddHull({r, a, b}, pieces);
  AddHull({r, b, c}, pieces);
}

std::vector<std::vector<Vec2>> RibbonPieces(const std::vector<Vec2>& p) {
  const size_t m = p.size(), n = m / 2;
  std::vector<std::vector<Vec2>> pieces;
  // IsRibbon requires at least 6 points, so n is at least 3 and n - 1 cannot wrap.
  pieces.reserve(n - 1);
  for (size_t k = 0; k + 1 < n; ++k) {
    // Runs along one side and back along the other, so the corners follow the quad's border: with
    // 8 points, k = 0 takes 0, 1, 6, 7.
    const std::array<Vec2, 4> quad{p[k], p[k + 1], p[m - 2 - k], p[m - 1 - k]};
    // A non-finite point costs only the quads that use it; the rest of the ribbon is kept.
    if (std::all_of(quad.begin(), quad.end(), [](Vec2 q) { return q.IsFinite(); }))
      AddQuad(quad, pieces);
  }
  return pieces;
}

/// Finite points with repeats and straight-through vertices removed, counter-clockwise.
std::vector<Vec2> CleanLoop(const std::vector<Vec2>& outline) {
  std::vector<Vec2> pts;
  for (Vec2 q : outline)
    if (q.IsFinite() && (pts.empty() || (q - pts.back()).SqrLength() > 1e-12f)) pts.push_back(q);
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-12f) pts.pop_back();
  bool changed = true;
  // Removing a vertex can leave its neighbours in line, and the index steps past the vertex that
  // slides into the gap, so passes repeat until one removes nothing.
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      float scale = (b - a).Length() * (c - b).Length();
      // Dividing by both edge lengths would give the sine of the turn, so the limit does not
      // depend on the outline's size. Spikes that fold straight back have a sine of 0 too and are
      // removed as well.
      if (std::fabs(Cross(a, b, c)) <= 1e-6f * scale) {
        pts.erase(pts.begin() + static_cast<long>(i));
        changed = true;
      }
    }
  }
  if (pts.size() < 3) return {};
  // Only the sign of this doubled area is used. It is summed in double because products of large
  // coordinates nearly cancel.
  double area = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  if (area < 0) std::reverse(pts.begin(), pts.end());
  return pts;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

/// Ear clipping over vertex indices. Where no clean ear exists (an outline that crosses
/// itself) the most convex corner is cut anyway, so the loop always ends.
std::vector<std::array<int, 3>> Triangulate(const std::vector<Vec2>& pts) {
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<std::array<int, 3>> tris;
  size_t start = 0;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    long ear = -1, best = -1;
    float bestCross = 0;
    for (size_t k = 0; k < n && ear < 0; ++k) {
      size_t i = (start + k) % n;
      int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      float cr = Cross(a, b, c);
      if (cr <= 0) continue;
      // Remembered as the fallback for a ring in which every convex corner is blocked.
      if (cr > bestCross) bestCross = cr, best = static_cast<long>(i);
      bool blocked = false;
      for (int iv : ring) {
        if (iv == ia || iv == ib || iv == ic) continue;
        Vec2 v = pts[iv];
        // A vertex at the same place as a corner would count as inside and block the ear, although
        // the outline only touches itself there.
        if (v == a || v == b || v == c) continue;  // self-touching vertex
        if (InTriangle(v, a, b, c)) {
          blocked = true;
          break;
        }
      }
      if (!blocked) ear = static_cast<long>(i);
    }
    if (ear < 0) ear = best;
    if (ear < 0) return tris;  // nothing convex left: the rest has no area
    size_t i = static_cast<size_t>(ear);
    tris.push_back({ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]});
    ring.erase(ring.begin() + ear);
    // The next scan starts at the vertex that moved into the cut slot, or at 0 if the last one was
    // cut.
    start = i % ring.size();
  }
  if (Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0)
    tris.push_back({ring[0], ring[1], ring[2]});
  return tris;
}

/// Greedy merge of triangles into convex pieces across shared edges.
std::vector<std::vector<int>> MergeTriangles(const std::vector<Vec2>& pts,
                                             const std::vector<std::array<int, 3>>& tris) {
  std::vector<std::vector<int>> pieces;
  std::map<std::pair<int, int>, size_t> edgeOwner;  // directed edge u->v of a piece
  auto convexAt = [&](const std::vector<int>& poly, size_t i) {
    size_t n = poly.size();
    return Cross(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]]) >= 0;
  };
  for (const auto& t : tris) {
    bool merged = false;
    for (int e = 0; e < 3 && !merged; ++e) {
      int u = t[e], v = t[(e + 1) % 3], w = t[(e + 2) % 3];
      // Neighbouring counter-clockwise pieces run along their shared edge in opposite directions,
      // so the owner of v->u lies across from this triangle's u->v.
      auto it = edgeOwner.find({v, u});
      if (it == edgeOwner.end()) continue;
      // Works on a copy, so a merge that fails the convexity test leaves the piece as it was.
      std::vector<int> poly = pieces[it->second];
      if (poly.size() + 1 > static_cast<size_t>(kMaxPieceVertices)) continue;
      auto at = std::find(poly.begin(), poly.end(), v);
      size_t iv = static_cast<size_t>(at - poly.begin());
      // The piece holds v followed by u, and w goes between them: piece 0, 1, 2 and triangle 0, 2,
      // 3 share the edge 2->0 and become 0, 1, 2, 3.
      poly.insert(poly.begin() + static_cast<long>(iv) + 1, w);
      size_t n = poly.size();
      // Only the corners at v, w and u have changed; the others keep their angles and need no
      // test.
      if (!convexAt(poly, iv) || !convexAt(poly, (iv + 1) % n) || !convexAt(poly, (iv + 2) % n))
        continue;
      size_t owner = it->second;
      edgeOwner.erase(it);
      // The shared edge is now inside the piece and leaves the map, while the two new outer edges
      // join it. The piece keeps its index, so its other entries stay valid.
      edgeOwner[{v, w}] = owner;
      edgeOwner[{w, u}] = owner;
      pieces[owner] = std::move(poly);
      merged = true;
    }
    if (merged) continue;
    for (int e = 0; e < 3; ++e) edgeOwner[{t[e], t[(e + 1) % 3]}] = pieces.size();
    pieces.push_back({t[0], t[1], t[2]});
  }
  return pieces;
}

}  // namespace

// Monotone chain: the points are sorted by x, then y, and the lower chain is built left to right,
// the upper one back again. Popping on a zero turn drops points along straight edges. Points must
// be finite, since NaN breaks the ordering std::sort needs. Fewer than 3 corners gives an empty
// result.
std::vector<Vec2> ConvexHull(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  if (p.size() < 3) return {};
  std::vector<Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // Starts at the second-to-last point, as the last already ends the lower chain; the limit keeps
  // the upper chain from popping that one.
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped: a square fills
  // 5 entries and keeps 4.
  h.resize(k - 1);
  if (h.size() < 3) return {};
  return h;
}

std::vector<std::vector<Vec2>> DecomposeOutline(const std::vector<Vec2>& outline) {
  // Tested on the raw outline, because cleaning could remove points and upset the pairing of
  // facing ones.
  if (IsRibbon(outline)) return RibbonPieces(outline);
  std::vector<Vec2> pts = CleanLoop(outline);
  if (pts.size() < 3) return {};
  std::vector<std::vector<Vec2>> out;
  for (const auto& poly : MergeTriangles(pts, Triangulate(pts))) {
    std::vector<Vec2> piece;
    for (int i : poly) piece.push_back(pts[i]);
    // Merging accepts straight corners; taking the hull removes them.
    auto hull = ConvexHull(std::move(piece));
    if (hull.size() >= 3) out.push_back(std::move(hull));
  }
  return out;
}

}  // namespace engine
