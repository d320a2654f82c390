// Drawing of a canvas tree: images (sprite, texture or flat shape) and texts, element by
// element in drawing order, clipped by masks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

int PixelSize(float referencePixels, float scale) {
  return static_cast<int>(std::lround(referencePixels * scale));
}

void FillShape(Renderer& r, const UIElement& e, float cornerRadius, Color c) {
  std::vector<Vec2> outline;
  int segments = geometry::CircleSegments(cornerRadius * e.scale) / 4;
  geometry::AppendRoundedRect(e.rect, cornerRadius, segments, outline);
  // The outline is convex: a fan from its first point.
  std::vector<Vertex> vertices;
  vertices.reserve(outline.size());
  for (Vec2 p : outline) vertices.push_back({e.ScreenPoint(p), c, {}});
  std::vector<int> indices;
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i)
    indices.insert(indices.end(), {0, i, i + 1});
  r.DrawTriangles(vertices, indices);
}

void PaintImage(Renderer& r, const UIElement& e, const UIImage& img) {
  Color c = img.color;
  c.a *= e.alpha;
  if (c.a <= 0 || e.ScreenArea() <= 0) return;
  std::shared_ptr<Texture> sprite;
  const Texture* tex = img.texture().get();
  if (!tex && !img.sprite.empty()) {
    sprite = ui_sprite::Load(r, img.sprite, PixelSize(e.rect.width, e.scale),
                             PixelSize(e.rect.height, e.scale));
    if (!sprite) return;  // unreadable: the renderer has reported it
    tex = sprite.get();
  }
  if (!tex) {
    FillShape(r, e, img.cornerRadius, c);
    return;
  }
  Vec2 corners[4];
  e.ScreenCorners(corners);
  // Where unchanged frames are skipped, an upright picture that moves goes on whole pixels,
  // like texts: sampled to the nearest texel, a picture drifting by a fraction of a pixel
  // then draws the same until it crosses one, and those frames are not drawn again. A still
  // one stays exactly where its layout puts it.
  if (r.skipsUnchangedFrames() && e.toScreen.b == 0 && e.toScreen.c == 0 &&
      img.MovedSinceLastPaint(corners[0], r.targetHeight())) {
    Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
    for (Vec2& p : corners) p += snap;
  }
  r.DrawTexture(*tex, corners, c);
}

/// -1, 0, 1 for the column and the row of an anchor.
int Column(TextAnchor a) { return static_cast<int>(a) % 3 - 1; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3 - 1; }

float Place(int side, float start, float span, float size) {
  return side < 0 ? start : side == 0 ? start + (span - size) / 2 : start + span - size;
}

void PaintText(Renderer& r, const UIElement& e, const UIText& t) {
  Color c = t.color;
  c.a *= e.alpha;
  int px = PixelSize(t.fontSize, e.scale);
  if (c.a <= 0 || t.text.empty() || px <= 0 || !e.Invertible()) return;
  int wrapWidth = t.wrap ? PixelSize(e.rect.width, e.scale) : 0;
  int column = Column(t.alignment);
  // Rendered white once and tinted, so fades do not re-render the text.
  std::shared_ptr<Texture> tex =
      r.RenderText(t.font, px, t.text, Color::White(), wrapWidth, column);
  if (!tex) return;
  float w = static_cast<float>(tex->width()) / e.scale;
  float h = static_cast<float>(tex->height()) / e.scale;
  float x = Place(column, e.rect.x, e.rect.width, w);
  float y = Place(Row(t.alignment), e.rect.y, e.rect.height, h);
  Vec2 corners[4] = {e.ScreenPoint({x, y}), e.ScreenPoint({x + w, y}),
                     e.ScreenPoint({x + w, y + h}), e.ScreenPoint({x, y + h})};
  // Whole pixels keep glyphs sharp.
  Vec2 snap{std::round(corners[0].x) - corners[0].x, std::round(corners[0].y) - corners[0].y};
  for (Vec2& p : corners) p += snap;
  r.DrawTexture(*tex, corners, c);
}

}  // namespace

void UISystem::PaintCanvas(Renderer& renderer, GameObject& canvas) {
  std::vector<UIElement> elements;
  Vec2 target{static_cast<float>(renderer.targetWidth()),
              static_cast<float>(renderer.targetHeight())};
  ui_layout::Collect(canvas, target, elements);
  Rect clip;
  for (const UIElement& e : elements) {
    if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;  // masked away
    Rect want = e.clipped ? e.clip : Rect{};
    if (!(want == clip)) {
      renderer.SetClip(want);
      clip = want;
    }
    if (const UIImage* img = e.object->GetComponent<UIImage>(); img && img->enabled())
      PaintImage(renderer, e, *img);
    if (const UIText* txt = e.object->GetComponent<UIText>(); txt && txt->enabled())
      PaintText(renderer, e, *txt);
  }
  if (clip.width > 0) renderer.SetClip({});
}

}  // namespace engine
