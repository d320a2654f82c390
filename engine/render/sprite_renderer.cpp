#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/type_registry.h"

namespace engine {

bool Sprite::IsVector() const {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

int RasterBucket(float pixels) {
  int n = static_cast<int>(std::ceil(pixels));
  if (n <= 0) return 0;
  if (n <= 16) return 16;
  int step = 1;
  while (step * 16 <= n) step *= 2;  // step = 2^(floor(log2 n) - 3)
  return (n + step - 1) / step * step;
}

Vec2 SpriteRenderer::DrawnSize(Renderer& renderer) const {
  Vec2 s = size;
  if (s.x > 0 && s.y > 0) return s;
  Vec2 natural;
  if (sprite.IsVector()) {
    natural = renderer.SvgSize(sprite.path);
  } else if (auto t = renderer.LoadImage(sprite.path)) {
    natural = {static_cast<float>(t->width()), static_cast<float>(t->height())};
  }
  if (natural.x <= 0 || natural.y <= 0) return {};
  if (s.x <= 0 && s.y <= 0) return natural / 100.f;
  if (s.x <= 0) return {s.y * natural.x / natural.y, s.y};
  return {s.x, s.x * natural.y / natural.x};
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (sprite.empty() || color.a <= 0) return;
  Vec2 s = DrawnSize(ctx.renderer);
  if (s.x <= 0 || s.y <= 0) return;
  Affine m = LocalToScreen(ctx);
  float hw = s.x / 2, hh = s.y / 2;
  Vec2 corners[4] = {m.Apply({-hw, hh}).xy(), m.Apply({hw, hh}).xy(), m.Apply({hw, -hh}).xy(),
                     m.Apply({-hw, -hh}).xy()};
  std::shared_ptr<Texture> tex;
  if (sprite.IsVector()) {
    int w = RasterBucket(m.ApplyVector({s.x, 0}).Length());
    int h = RasterBucket(m.ApplyVector({0, s.y}).Length());
    if (w <= 0 || h <= 0) return;
    tex = ctx.renderer.LoadSvg(sprite.path, w, h);
  } else {
    tex = ctx.renderer.LoadImage(sprite.path);
  }
  if (!tex) return;
  Rect uv{flipX ? 1.f : 0.f, flipY ? 1.f : 0.f, flipX ? -1.f : 1.f, flipY ? -1.f : 1.f};
  ctx.renderer.DrawTexture(*tex, corners, color, uv);
}

ZEN_REGISTER(SpriteRenderer, Drawable) {
  type.Field("sprite", &SpriteRenderer::sprite);
  type.Field("size", &SpriteRenderer::size);
  type.Field("flipX", &SpriteRenderer::flipX);
  type.Field("flipY", &SpriteRenderer::flipY);
}

}  // namespace engine
