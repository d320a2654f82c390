/*
 * Turns a shape description into a point list and hands it to the renderer as a polygon and a
 * closed stroke. Draw builds the points in local units through Outline, maps them to the screen,
 * then fills before stroking so that the outline lies on top. The codec reads and writes the shape
 * kind by name from one table.
 */
#include "engine/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/geometry.h"
#include "engine/scene/type_registry.h"

namespace engine {
namespace {
// Serves both reading and writing, so a new kind needs an entry here to be loaded or saved.
const std::pair<ShapeKind, const char*> kKinds[] = {{ShapeKind::Polygon, "polygon"},
                                                    {ShapeKind::Circle, "circle"},
                                                    {ShapeKind::RoundedRect, "roundedRect"},
                                                    {ShapeKind::Capsule, "capsule"}};
}  // namespace

bool FieldCodec<ShapeKind>::Read(const nlohmann::json& j, ShapeKind& v, const LoadContext&,
                                 std::string* err) {
  if (j.is_string())
    for (auto& [kind, name] : kKinds)
      if (j.get<std::string>() == name) {
        v = kind;
        return true;
      }
  // On failure `v` keeps its value; `err` may be null.
  if (err) *err = "expected \"polygon\", \"circle\", \"roundedRect\" or \"capsule\"";
  return false;
}

nlohmann::json FieldCodec<ShapeKind>::Write(const ShapeKind& v) {
  for (auto& [kind, name] : kKinds)
    if (kind == v) return name;
  return nullptr;
}

// Appends to `out` without clearing it. A circle or box without a positive size adds nothing, and
// Draw then stops.
void ShapeRenderer::Outline(float pixelsPerLocalUnit, std::vector<Vec2>& out) const {
  switch (kind) {
    case ShapeKind::Polygon:
      out.insert(out.end(), points.begin(), points.end());
      break;
    case ShapeKind::Circle:
      if (radius > 0)
        geometry::AppendCircle({}, radius, geometry::CircleSegments(radius * pixelsPerLocalUnit),
                               out);
      break;
    case ShapeKind::RoundedRect:
    case ShapeKind::Capsule: {
      if (size.x <= 0 || size.y <= 0) break;
      // A 4 x 2 capsule gets radius 1, so its short sides become half circles.
      float r = kind == ShapeKind::Capsule ? std::min(size.x, size.y) / 2 : cornerRadius;
      int segs = std::max(2, geometry::CircleSegments(r * pixelsPerLocalUnit) / 4);
      geometry::AppendRoundedRect({-size.x / 2, -size.y / 2, size.x, size.y}, r, segs, out);
      break;
    }
  }
}

void ShapeRenderer::Draw(DrawContext& ctx) {
  if (color.a <= 0) return;
  Affine m = LocalToScreen(ctx);
  // Segment counts follow the larger on-screen axis so that round parts stay smooth.
  float scale = std::max(m.ApplyVector({1, 0}).Length(), m.ApplyVector({0, 1}).Length());
  std::vector<Vec2> pts;
  Outline(scale, pts);
  // Two points are enough for a stroke; the fill below needs three.
  if (pts.size() < 2) return;
  for (Vec2& p : pts) p = m.Apply(p).xy();
  if (filled && pts.size() >= 3) ctx.renderer.FillPolygon(pts, fillColor * color);
  if (outlineWidth > 0)
    ctx.renderer.DrawPolyline(pts, outlineWidth * ctx.pixelsPerUnit, outlineColor * color, true);
}

ZEN_REGISTER(ShapeRenderer, Drawable) {
  // The upper bound names the last kind, so it must move if one is added after Capsule.
  type.Field("kind", &ShapeRenderer::kind).Range(0, static_cast<int>(ShapeKind::Capsule));
  type.Field("points", &ShapeRenderer::points);
  type.Field("size", &ShapeRenderer::size);
  type.Field("radius", &ShapeRenderer::radius);
  type.Field("cornerRadius", &ShapeRenderer::cornerRadius);
  type.Field("filled", &ShapeRenderer::filled);
  type.Field("fillColor", &ShapeRenderer::fillColor);
  type.Field("outlineColor", &ShapeRenderer::outlineColor);
  type.Field("outlineWidth", &ShapeRenderer::outlineWidth);
}

}  // namespace engine
