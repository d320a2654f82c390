#pragma once
// Splits a closed outline into convex pieces small enough for the physics engine.
#include <vector>

#include "engine/math/vec.h"

namespace engine {

/// Most vertices of one convex piece (the physics engine's polygon limit).
inline constexpr int kMaxPieceVertices = 8;

/// Convex hull, counter-clockwise, collinear and repeated points dropped.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points);

/// Convex pieces (counter-clockwise, at most kMaxPieceVertices points) covering the area of
/// `outline`, a closed loop of points in either winding.
///
/// A ribbon outline (what a drawn stroke gives: 2n points, n >= 3, out along one side and back
/// along the other, every rung outline[i]..outline[2n-1-i] equally wide or pinched to a point)
/// is cut rung by rung into its quads (a quad that folds over itself where the stroke turns
/// back becomes its hull). Any other simple or self-touching outline is ear-clipped and the
/// triangles merged into larger convex pieces. Pieces may still be slivers: the caller guards
/// each one before handing it to the physics engine.
std::vector<std::vector<Vec2>> DecomposeOutline(const std::vector<Vec2>& outline);

}  // namespace engine
