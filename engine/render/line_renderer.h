#pragma once
// A polyline through ordered positions, with a width that runs from startWidth at the
// first position to endWidth at the last (by length) and round joins. Fewer than two
// positions draw nothing.
#include <span>
#include <vector>

#include "engine/render/drawable.h"

namespace engine {

class LineRenderer final : public Drawable {
  ZEN_COMPONENT(LineRenderer)

 public:
  /// World positions when useWorldSpace, else local to the object. A declared field, so a
  /// copied object carries its stroke.
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;  ///< world units
  float endWidth = 0.1f;
  bool loop = false;  ///< joins the last position to the first

  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Grows with positions at the origin, or drops the last ones.
  void SetPositionCount(int count);
  /// Out-of-range indices are reported as errors and change nothing.
  void SetPosition(int index, Vec3 position);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::span<const Vec3> list);

  void Draw(DrawContext& ctx) override;
};

}  // namespace engine
