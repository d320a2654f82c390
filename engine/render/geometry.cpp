/*
 * Turns shapes into outlines, and outlines into triangles or rows of pixels. Circles, rounded
 * rectangles and strokes append points; a stroke becomes many overlapping contours, which
 * FillSpans merges by summing winding numbers along each pixel row. Triangulate instead cuts
 * corners off one polygon until a triangle is left. Outlines are implicitly closed: the last point
 * joins the first and is not repeated. Results are appended to the caller's vectors, which are not
 * cleared here.
 */
#include "engine/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry {
namespace {

constexpr float kPi = 3.14159265358979f;

// The turn at b on the way from a to c: positive for counter-clockwise in a y-up frame, zero when
// the three are in line.
float Cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::Cross(b - a, c - b); }

// Inside or on the boundary of triangle abc (any winding).
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  float d1 = Vec2::Cross(b - a, p - a);
  float d2 = Vec2::Cross(c - b, p - b);
  float d3 = Vec2::Cross(a - c, p - c);
  // A point inside lies on the same side of all three edges, whichever side that is. A zero counts
  // as neither sign, so points on an edge or a corner pass as inside.
  bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0;
  bool hasPos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(hasNeg && hasPos);
}

}  // namespace

float SignedArea2(std::span<const Vec2> points) {
  float a = 0;
  for (size_t i = 0, n = points.size(); i < n; ++i)
    a += Vec2::Cross(points[i], points[(i + 1) % n]);
  return a;
}

bool IsConvex(std::span<const Vec2> points) {
  size_t n = points.size();
  if (n < 3) return false;
  int turnSign = 0, xFlips = 0, yFlips = 0, lastX = 0, lastY = 0, firstX = 0, firstY = 0;
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = points[i], b = points[(i + 1) % n], c = points[(i + 2) % n];
    float turn = Cross3(a, b, c);
    // Points in line give no turn and are allowed; only two opposite turns rule convexity out.
    if (turn != 0) {
      int s = turn > 0 ? 1 : -1;
      if (turnSign != 0 && s != turnSign) return false;
      turnSign = s;
    }
    // Turning one way is not enough: a pentagram does too, but goes round twice, which
    // shows as more than two sign changes of the edge direction along an axis.
    Vec2 d = b - a;
    int sx = d.x > 0 ? 1 : d.x < 0 ? -1 : 0, sy = d.y > 0 ? 1 : d.y < 0 ? -1 : 0;
    if (sx != 0) {
      if (lastX != 0 && sx != lastX) ++xFlips;
      if (firstX == 0) firstX = sx;
      lastX = sx;
    }
    if (sy != 0) {
      if (lastY != 0 && sy != lastY) ++yFlips;
      if (firstY == 0) firstY = sy;
      lastY = sy;
    }
  }
  // The loop compares successive edges only, so the step from the last edge back to the first is
  // counted here. A square's x directions +, - give one flip in the loop and one here, which is
  // within the limit of 2.
  if (lastX != 0 && firstX != 0 && lastX != firstX) ++xFlips;
  if (lastY != 0 && firstY != 0 && lastY != firstY) ++yFlips;
  // turnSign is still 0 when all points lie on one line, and that is not convex.
  return turnSign != 0 && xFlips <= 2 && yFlips <= 2;
}

void Triangulate(std::span<const Vec2> points, std::vector<int>& indices, int base) {
  int n = static_cast<int>(points.size());
  if (n < 3) return;
  // Indices of the vertices not yet clipped, in outline order. Clipping an ear removes its middle
  // vertex, so neighbours are looked up here and not in points.
  std::vector<int> ring(n);
  for (int i = 0; i < n; ++i) ring[i] = i;
  // Multiplying a turn by this makes convex corners positive for either winding.
  float orientation = SignedArea2(points) >= 0 ? 1.f : -1.f;

  auto emit = [&](int a, int b, int c) {
    indices.push_back(base + a);
    indices.push_back(base + b);
    indices.push_back(base + c);
  };
  size_t guard = 0;  // vertices inspected since the last clip
  size_t i = 0;
  while (ring.size() > 3) {
    size_t m = ring.size();
    if (guard > m) break;  // no ear left: not a simple polygon
    size_t ip = (i + m - 1) % m, in = (i + 1) % m;
    Vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
    float turn = Cross3(a, b, c) * orientation;
    bool ear = false;
    if (turn == 0) {
      // A straight-through or doubled vertex adds no area: drop it.
      ring.erase(ring.begin() + static_cast<long>(i));
      guard = 0;
      // After the erase, i already names the following vertex; it needs wrapping only if the last
      // one went.
      if (i >= ring.size()) i = 0;
      continue;
    }
    if (turn > 0) {
      ear = true;
      for (size_t k = 0; k < m && ear; ++k) {
        if (k == ip || k == i || k == in) continue;
        Vec2 p = points[ring[k]];
        // Another vertex at the same place as a corner must not block the ear: InTriangle would
        // count it as inside because it accepts the boundary.
        if (p == a || p == b || p == c) continue;
        if (InTriangle(p, a, b, c)) ear = false;
      }
    }
    if (ear) {
      emit(ring[ip], ring[i], ring[in]);
      ring.erase(ring.begin() + static_cast<long>(i));
      guard = 0;
      if (i >= ring.size()) i = 0;
    } else {
      ++guard;
      i = (i + 1) % m;
    }
  }
  if (ring.size() == 3) {
    if (Cross3(points[ring[0]], points[ring[1]], points[ring[2]]) != 0)
      emit(ring[0], ring[1], ring[2]);
    return;
  }
  // Reached only when the search gave up with more than three vertices left. The fan keeps the
  // loop finite and still covers something for a self-crossing outline.
  for (size_t k = 1; k + 1 < ring.size(); ++k) emit(ring[0], ring[k], ring[k + 1]);
}

// For small angles 1 - cos(x) is about x * x / 2, so r(1 - cos(pi/n)) <= 1/4 gives n >= pi *
// sqrt(2r). Radius 50 gives 31.4, so 32 segments. Small circles get at least 8, and the cap of 128
// is reached near radius 830.
int CircleSegments(float pixelRadius) {
  // Chord error r(1 - cos(pi/n)) stays under a quarter pixel.
  float n = std::ceil(kPi * std::sqrt(2 * std::max(pixelRadius, 0.f)));
  return std::clamp(static_cast<int>(n), 8, 128);
}

void AppendCircle(Vec2 centre, float radius, int segments, std::vector<Vec2>& out) {
  for (int i = 0; i < segments; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
}

void AppendRoundedRect(Rect r, float cornerRadius, int cornerSegments, std::vector<Vec2>& out) {
  // Opposite corners may at most meet: a 10 x 4 rectangle asked for radius 5 gets 2.
  float rad = std::clamp(cornerRadius, 0.f, std::min(r.width, r.height) * 0.5f);
  if (rad <= 0 || cornerSegments < 1) {
    out.push_back({r.x, r.y});
    out.push_back({r.x + r.width, r.y});
    out.push_back({r.x + r.width, r.y + r.height});
    out.push_back({r.x, r.y + r.height});
    return;
  }
  // Arc centres from the low-y, high-x corner counter-clockwise, paired by index with the start
  // angles below. Each quarter arc includes both ends, so it adds cornerSegments + 1 points, and
  // the straight sides arise from joining one arc's end to the next one's start.
  const Vec2 centres[4] = {{r.x + r.width - rad, r.y + rad},
                           {r.x + r.width - rad, r.y + r.height - rad},
                           {r.x + rad, r.y + r.height - rad},
                           {r.x + rad, r.y + rad}};
  const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};
  for (int corner = 0; corner < 4; ++corner)
    for (int s = 0; s <= cornerSegments; ++s) {
      float a = starts[corner] + (kPi / 2) * static_cast<float>(s) / cornerSegments;
      out.push_back({centres[corner].x + rad * std::cos(a), centres[corner].y + rad * std::sin(a)});
    }
}

void StrokePolyline(std::span<const Vec2> points, std::span<const float> widths, bool closed,
                    Contours& out) {
  size_t n = std::min(points.size(), widths.size());
  if (n < 2) return;
  auto quad = [&](size_t i, size_t j) {
    Vec2 d = points[j] - points[i];
    // Coincident points have no direction to take a normal from; the discs below still cover the
    // spot.
    if (d.SqrLength() == 0) return;
    Vec2 nrm = Vec2{-d.y, d.x}.Normalized();
    out.points.push_back(points[i] + nrm * (widths[i] * 0.5f));
    out.points.push_back(points[j] + nrm * (widths[j] * 0.5f));
    out.points.push_back(points[j] - nrm * (widths[j] * 0.5f));
    out.points.push_back(points[i] - nrm * (widths[i] * 0.5f));
    out.Close();
  };
  for (size_t i = 0; i + 1 < n; ++i) quad(i, i + 1);
  if (closed) quad(n - 1, 0);
  // Discs overlap the quads and each other. FillSpans takes the union, so a translucent stroke is
  // not painted twice at its joins.
  for (size_t i = 0; i < n; ++i) {
    float r = widths[i] * 0.5f;
    if (r <= 0) continue;
    AppendCircle(points[i], r, CircleSegments(r), out.points);
    out.Close();
  }
}

void FillSpans(const Contours& contours, int width, int height, std::vector<Span>& out) {
  struct Edge {
    float top, bottom, x, dxdy;
    int dir;
  };
  std::vector<Edge> edges;
  int start = 0;
  for (int end : contours.ends) {
    std::span<const Vec2> c(contours.points.data() + start, static_cast<size_t>(end - start));
    start = end;
    if (c.size() < 3) continue;
    bool finite = true;
    // One NaN or infinity would spoil the sorting and the row limits for every contour, so the
    // whole contour is dropped.
    for (Vec2 p : c) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (!finite) continue;
    // Same orientation for every contour, so that overlapping ones add up (a union).
    int flip = SignedArea2(c) < 0 ? -1 : 1;
    for (size_t i = 0; i < c.size(); ++i) {
      Vec2 a = c[i], b = c[(i + 1) % c.size()];
      // A horizontal edge has no slope in x per y (division by zero), and the rows need only the
      // edges that meet it.
      if (a.y == b.y) continue;
      int dir = (b.y > a.y ? 1 : -1) * flip;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y), dir});
    }
  }
  if (edges.empty() || width <= 0 || height <= 0) return;
  // Sorted by top, the edges can be taken in with a single index that only moves forward as y
  // grows.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
  float maxY = edges[0].bottom;
  for (const Edge& e : edges) maxY = std::max(maxY, e.bottom);
  // Row y is covered where its centre y + 0.5 is; the same for columns.
  auto clampToInt = [](float v, int hi) {
    // Clamped while still a float, because converting an out-of-range float to int is undefined.
    return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(hi)));
  };
  // The first row whose centre is at or below the top edge: top 2.3 gives row 2 (centre 2.5), top
  // 2.6 gives row 3. y1 is exclusive by the same rounding.
  int y0 = clampToInt(std::ceil(edges[0].top - 0.5f), height);
  int y1 = clampToInt(std::ceil(maxY - 0.5f), height);

  std::vector<const Edge*> active;
  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> xs;
  size_t next = 0;
  for (int y = y0; y < y1; ++y) {
    float yc = static_cast<float>(y) + 0.5f;
    while (next < edges.size() && edges[next].top <= yc) active.push_back(&edges[next++]);
    // Edges cover [top, bottom). Where one edge ends and the next begins exactly on a row centre,
    // only one counts, so the winding returns to 0 at the end of the row.
    std::erase_if(active, [&](const Edge* e) { return e->bottom <= yc; });
    xs.clear();
    for (const Edge* e : active) xs.push_back({e->x + (yc - e->top) * e->dxdy, e->dir});
    std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    float from = 0;
    for (const Crossing& c : xs) {
      int before = winding;
      winding += c.dir;
      if (before == 0 && winding != 0) from = c.x;
      if (before != 0 && winding == 0) {
        // A run from 1.2 to 3.6 gives x0 = 1 and x1 = 4: pixels 1, 2 and 3, whose centres lie
        // within it. Runs that contain no centre come out empty and are dropped.
        int x0 = clampToInt(std::ceil(from - 0.5f), width);
        int x1 = clampToInt(std::ceil(c.x - 0.5f), width);
        if (x0 < x1) {
          // Touching runs of two contours join into one.
          if (!out.empty() && out.back().y == y && out.back().x1 >= x0)
            out.back().x1 = std::max(out.back().x1, x1);
          else
            out.push_back({y, x0, x1});
        }
      }
    }
  }
}

}  // namespace engine::geometry
