/*
 * Draws a picture as a textured quad and chooses the raster size for vector pictures. Draw
 * resolves the world size, transforms the corners to the screen, measures the sides in pixels and
 * rounds them to buckets, which limits how many different rasters are requested. NoteDrawnSize
 * compares each vector draw with those of the frame before, and coarser buckets are used while the
 * size is changing. Image files skip the buckets and are stretched over the quad.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

bool Sprite::IsVector() const {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// Steps are a power of two between 1/16 and 1/8 of the size. For 100 pixels the loop stops at step
// 8, since 8 * 16 exceeds 100, and the result is 104; 17 pixels give step 2 and 18.
int RasterBucket(float pixels) {
  int n = static_cast<int>(std::ceil(pixels));
  if (n <= 0) return 0;
  if (n <= 16) return 16;
  int step = 1;
  while (step * 16 <= n) step *= 2;  // step = 2^(floor(log2 n) - 3)
  return (n + step - 1) / step * step;
}

// Doubles from 16 until the bucket fits: 104 gives 128, and 128 stays 128.
int ResizingRasterBucket(int bucket) {
  int side = 16;
  while (side < bucket) side *= 2;
  return side;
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
  // A picture without a usable size gives a zero size, which Draw skips; this also guards the
  // divisions below.
  if (natural.x <= 0 || natural.y <= 0) return {};
  if (s.x <= 0 && s.y <= 0) return natural / 100.f;
  // For example, size {0, 2} with a 300 by 100 picture gives {6, 2}.
  if (s.x <= 0) return {s.y * natural.x / natural.y, s.y};
  return {s.x, s.x * natural.y / natural.x};
}

bool SpriteRenderer::NoteDrawnSize(DrawnPixels now) {
  long long frame = scene()->clock.frameCount;
  if (frame != drawnFrame_) {
    // Only the directly preceding frame counts. After a gap, or on the first draw, there is
    // nothing to compare with, so the picture is treated as standing still and gets its exact
    // bucket at once.
    previousCount_ = frame == drawnFrame_ + 1 ? currentCount_ : 0;
    previous_ = current_;
    currentCount_ = 0;
    drawnFrame_ = frame;
  }
  auto same = [&](const DrawnPixels& d) {
    return d.pixelsPerUnit == now.pixelsPerUnit && std::abs(d.across - now.across) <= 0.01f &&
           std::abs(d.down - now.down) <= 0.01f;
  };
  bool seen = std::any_of(previous_.begin(), previous_.begin() + previousCount_, same);
  // Draws beyond the array's two entries are not remembered, but are still compared with the frame
  // before.
  if (currentCount_ < static_cast<int>(current_.size())) current_[currentCount_++] = now;
  return previousCount_ > 0 && !seen;
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (sprite.empty() || color.a <= 0) return;
  Vec2 s = DrawnSize(ctx.renderer);
  if (s.x <= 0 || s.y <= 0) return;
  Affine m = LocalToScreen(ctx);
  float hw = s.x / 2, hh = s.y / 2;
  // Clockwise from the top left in local space, where y points up; the texture rectangle below
  // relies on this order.
  Vec2 corners[4] = {m.Apply({-hw, hh}).xy(), m.Apply({hw, hh}).xy(), m.Apply({hw, -hh}).xy(),
                     m.Apply({-hw, -hh}).xy()};
  std::shared_ptr<Texture> tex;
  if (sprite.IsVector()) {
    float across = m.ApplyVector({s.x, 0}).Length(), down = m.ApplyVector({0, s.y}).Length();
    int w = RasterBucket(across), h = RasterBucket(down);
    if (w <= 0 || h <= 0) return;
    // A picture drawn at a size that none of its draws in the frame before had is being
    // scaled: it is drawn from a few coarse rasters until it stands still, then from the
    // raster of its size. (Turning changes the lengths only by rounding; a picture seen by
    // two cameras is drawn at two sizes in every frame.)
    bool resizing = NoteDrawnSize({across, down, ctx.pixelsPerUnit});
    if (resizing) {
      w = ResizingRasterBucket(w);
      h = ResizingRasterBucket(h);
    }
    tex = ctx.renderer.LoadSvg(sprite.path, w, h);
  } else {
    tex = ctx.renderer.LoadImage(sprite.path);
  }
  if (!tex) return;
  // A flip starts at the far edge and runs backwards: flipX gives x = 1 with width -1.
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
