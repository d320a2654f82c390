/*
 * Keeps a list of positions and draws it as one polyline in pixels. Draw converts the points,
 * measures the length up to each one, and uses that share of the total to blend the width. Index
 * errors are logged and leave the list as it was.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {
void OutOfRange(const LineRenderer& l, int index) {
  log::Error("LineRenderer " + (l.gameObject() ? l.gameObject()->name : std::string()) +
             ": position index " + std::to_string(index) + " out of range (count " +
             std::to_string(l.positionCount()) + ")");
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list; cast directly it would become a huge size.
  positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return OutOfRange(*this, index);
  positions[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    OutOfRange(*this, index);
    return {};
  }
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> list) {
  positions.assign(list.begin(), list.end());
}

void LineRenderer::Draw(DrawContext& ctx) {
  size_t n = positions.size();
  if (n < 2 || color.a <= 0 || (startWidth <= 0 && endWidth <= 0)) return;
  // Only the points go through the object's transform. Widths use pixelsPerUnit alone, so scaling
  // the object does not thicken its line.
  Affine m = useWorldSpace ? ctx.worldToScreen : LocalToScreen(ctx);
  std::vector<Vec2> pts(n);
  std::vector<float> along(n, 0.f);  // distance from the first position, world units
  for (size_t i = 0; i < n; ++i) {
    pts[i] = m.Apply(positions[i]).xy();
    if (i > 0) along[i] = along[i - 1] + Vec3::Distance(positions[i - 1], positions[i]);
  }
  float total = along.back();
  std::vector<float> widths(n);
  for (size_t i = 0; i < n; ++i) {
    // With segments of length 1 and 3 and widths 0.2 to 0.6, the middle point has t = 0.25 and
    // width 0.3. If all positions coincide, startWidth is used throughout.
    float t = total > 0 ? along[i] / total : 0.f;
    widths[i] = Lerp(startWidth, endWidth, t) * ctx.pixelsPerUnit;
  }
  ctx.renderer.DrawPolyline(pts, widths, color, loop);
}

ZEN_REGISTER(LineRenderer, Drawable) {
  type.Field("positions", &LineRenderer::positions);
  type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  type.Field("startWidth", &LineRenderer::startWidth);
  type.Field("endWidth", &LineRenderer::endWidth);
  type.Field("loop", &LineRenderer::loop);
}

}  // namespace engine
