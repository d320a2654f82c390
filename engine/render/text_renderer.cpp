/*
 * Draws text as a textured quad, and reads and writes its alignment by name. Draw converts the
 * font size to pixels under the current transform, has the renderer rasterise the string at that
 * size, then converts the texture's size back to local units to place the quad. The text therefore
 * stays sharp at different zooms, while rotation and scale still come from the transform.
 */
#include "engine/render/text_renderer.h"

#include <cmath>

#include "engine/scene/type_registry.h"

namespace engine {
namespace {
const std::pair<TextAlignment, const char*> kAlignments[] = {{TextAlignment::Left, "left"},
                                                             {TextAlignment::Center, "center"},
                                                             {TextAlignment::Right, "right"}};
}  // namespace

bool FieldCodec<TextAlignment>::Read(const nlohmann::json& j, TextAlignment& v, const LoadContext&,
                                     std::string* err) {
  if (j.is_string())
    for (auto& [a, name] : kAlignments)
      if (j.get<std::string>() == name) {
        v = a;
        return true;
      }
  // Values that are not strings and unknown names both end here, with the output unchanged.
  if (err) *err = "expected \"left\", \"center\" or \"right\"";
  return false;
}

nlohmann::json FieldCodec<TextAlignment>::Write(const TextAlignment& v) {
  for (auto& [a, name] : kAlignments)
    if (a == v) return name;
  return nullptr;
}

void TextRenderer::Draw(DrawContext& ctx) {
  if (text.empty() || fontSize <= 0 || color.a <= 0) return;
  Affine m = LocalToScreen(ctx);
  float pxPerLocal = m.ApplyVector({0, 1}).Length();  // glyphs follow the vertical scale
  // A fontSize of 0.5 at 100 pixels per local unit gives 50; text that rounds to 0 is skipped
  // below.
  int pointSize = static_cast<int>(std::lround(fontSize * pxPerLocal));
  if (pointSize <= 0 || pxPerLocal <= 0) return;
  int align = alignment == TextAlignment::Left ? -1 : alignment == TextAlignment::Right ? 1 : 0;
  // Rendered in the opaque colour and faded by the tint: fades reuse the cached texture,
  // and an untinted texture takes the renderers' fast blit.
  Color opaque{color.r, color.g, color.b, 1};
  auto tex = ctx.renderer.RenderText(font, pointSize, text, opaque, 0, align);
  if (!tex) return;
  // Dividing by the same factor that the transform applies makes the quad as tall on screen as the
  // texture, one texel per pixel.
  float w = static_cast<float>(tex->width()) / pxPerLocal;
  float h = static_cast<float>(tex->height()) / pxPerLocal;
  // For a width of 3 units the left edge lies at 0, -3 or -1.5 for left, right and centre.
  float left = align < 0 ? 0 : align > 0 ? -w : -w / 2;
  Vec2 corners[4] = {m.Apply({left, h / 2}).xy(), m.Apply({left + w, h / 2}).xy(),
                     m.Apply({left + w, -h / 2}).xy(), m.Apply({left, -h / 2}).xy()};
  ctx.renderer.DrawTexture(*tex, corners, {1, 1, 1, color.a});
}

ZEN_REGISTER(TextRenderer, Drawable) {
  type.Field("text", &TextRenderer::text);
  type.Field("fontSize", &TextRenderer::fontSize);
  type.Field("font", &TextRenderer::font).AssetPath();
  // The upper bound relies on Right staying the last enumerator.
  type.Field("alignment", &TextRenderer::alignment)
      .Range(0, static_cast<int>(TextAlignment::Right));
}

}  // namespace engine
