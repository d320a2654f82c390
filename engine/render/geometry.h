#pragma once
// Geometry of the drawing primitives: outlines of round shapes and thick polylines, and
// the two ways of filling them: pixel spans (for software rendering) and triangles (for
// GPU renderers). Pure functions on points; no SDL here.
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace engine::geometry {

/// Twice the signed area (positive when the points run counter-clockwise in a y-up frame).
float SignedArea2(std::span<const Vec2> points);
bool IsConvex(std::span<const Vec2> points);

/// Triangles of a simple polygon (convex or concave, either winding) by ear clipping:
/// appends to `indices` triples of indices into `points`, each plus `base`. A self-crossing
/// polygon, which has no ear decomposition, is finished as a fan of its remaining points.
void Triangulate(std::span<const Vec2> points, std::vector<int>& indices, int base = 0);

/// Points on a circle, `segments` of them, counter-clockwise from angle 0.
void AppendCircle(Vec2 centre, float radius, int segments, std::vector<Vec2>& out);
/// Outline of a rectangle (x, y = min corner) with rounded corners, counter-clockwise.
void AppendRoundedRect(Rect r, float cornerRadius, int cornerSegments, std::vector<Vec2>& out);
/// Segments that keep a circle of this on-screen radius smooth (pixels in, count out).
int CircleSegments(float pixelRadius);

/// Closed outlines stored one after another: contour k is points[ends[k-1] .. ends[k]).
struct Contours {
  std::vector<Vec2> points;
  std::vector<int> ends;
  void Clear() {
    points.clear();
    ends.clear();
  }
  void Close() { ends.push_back(static_cast<int>(points.size())); }
};

/// A stroke along `points` with a width per point (pixels), as contours: one quad per
/// segment and a disc at every point (round joins and caps). Fewer than two points give
/// nothing.
void StrokePolyline(std::span<const Vec2> points, std::span<const float> widths, bool closed,
                    Contours& out);

/// A horizontal run of pixels [x0, x1) in row y.
struct Span {
  int y, x0, x1;
};
/// The pixels whose centres lie in the union of the contours (each contour by the non-zero
/// rule, so self-crossings fill too), cut to [0, width) x [0, height); ordered by row, then
/// x. Contours with a non-finite point are skipped.
void FillSpans(const Contours& contours, int width, int height, std::vector<Span>& out);

}  // namespace engine::geometry
