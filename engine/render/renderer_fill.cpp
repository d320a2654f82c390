// Renderer: filled shapes and strokes, as pixel spans or as triangles (FillMode).
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/geometry.h"
#include "engine/render/renderer_impl.h"

namespace engine {
namespace {

// Writes spans straight into an ARGB8888 surface, blending like SDL_BLENDMODE_BLEND. SDL's
// own rectangle fill uses non-temporal stores that make short rows several times slower.
void WriteSpans(SDL_Renderer* r, SDL_Surface* s, const std::vector<geometry::Span>& spans,
                SDL_Color c) {
  // Direct writes bypass SDL's clipping, so the clip is applied by hand; starting from the surface
  // bounds also keeps each write inside the pixel buffer.
  SDL_Rect clip{0, 0, s->w, s->h};
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect set;
    SDL_RenderGetClipRect(r, &set);
    if (!SDL_IntersectRect(&set, &clip, &clip)) return;
  }
  const Uint32 a = c.a, inv = 255 - a;
  const Uint32 solid = 0xff000000u | Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b;
  // Source colour premultiplied by its alpha, per channel.
  const Uint32 pr = c.r * a, pg = c.g * a, pb = c.b * a;
  for (const geometry::Span& sp : spans) {
    if (sp.y < clip.y || sp.y >= clip.y + clip.h) continue;
    // Spans are half open: x1 is the first pixel not written.
    int x0 = std::max(sp.x0, clip.x), x1 = std::min(sp.x1, clip.x + clip.w);
    if (x0 >= x1) continue;
    // The pitch counts bytes, so the row is found with byte arithmetic before the cast to pixels.
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + sp.y * s->pitch);
    if (a == 255) {
      std::fill(row + x0, row + x1, solid);
      continue;
    }
    for (Uint32* p = row + x0; p < row + x1; ++p) {
      Uint32 d = *p;
      Uint32 dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
      // Example: red 200 at alpha 128 over 100 gives (25600 + 100 * 127) / 255 = 150. An opaque
      // destination stays opaque: 128 + 255 * 127 / 255 = 255.
      dr = (pr + dr * inv) / 255;
      dg = (pg + dg * inv) / 255;
      db = (pb + db * inv) / 255;
      da = a + da * inv / 255;
      *p = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

// Valid for convex outlines only, as each triangle shares the first point. With count 5 and base
// 10 it adds (10,11,12), (10,12,13) and (10,13,14); fewer than three points add nothing.
void Fan(int count, int base, std::vector<int>& indices) {
  for (int i = 1; i + 1 < count; ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

}  // namespace

FillMode Renderer::fillMode() const { return impl_->fillMode; }
void Renderer::SetFillMode(FillMode mode) {
  // Recorded calls are replayed first, because FillContours reads the mode at replay and would
  // otherwise draw them in the new one.
  if (mode != impl_->fillMode) Flush();
  impl_->fillMode = mode;
}

// Fills what the caller left in im.contours. While recording it only stores and hashes the call;
// Flush turns recording off, moves the contours back and calls this again to draw.
void Renderer::FillContours(Color c) {
  Impl& im = *impl_;
  SDL_Color col = impl::ToSdl(c);
  if (col.a == 0 || im.contours.ends.empty()) return;
  if (im.recording) {
    Impl::Command& command = im.Record(Impl::Command::Kind::Contours);
    command.color = c;
    // A copy is needed because the next shape overwrites the shared contours.
    command.contours = im.contours;
    im.Hash(c);
    im.Hash(im.contours.points.data(), im.contours.points.size() * sizeof(Vec2));
    // The ends are hashed too, so the same points divided into other contours give different input
    // to the hash.
    im.Hash(im.contours.ends.data(), im.contours.ends.size() * sizeof(int));
    return;
  }
  impl::SetBlend(device(), col.a == 255);
  if (im.fillMode == FillMode::Spans) {
    im.spans.clear();
    geometry::FillSpans(im.contours, targetWidth(), targetHeight(), im.spans);
    // The headless screen is our own surface: write it directly.
    SDL_Surface* direct = im.targets.empty() ? surface_ : nullptr;
    // WriteSpans packs pixels as ARGB8888 and takes no lock, so other formats, lockable surfaces
    // and bound targets go through SDL rectangles below.
    if (direct && direct->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(direct)) {
      SDL_RenderFlush(device());  // what SDL has queued goes under these pixels
      WriteSpans(device(), direct, im.spans, col);
      return;
    }
    im.rects.clear();
    for (const geometry::Span& sp : im.spans)
      im.rects.push_back({static_cast<float>(sp.x0), static_cast<float>(sp.y),
                          static_cast<float>(sp.x1 - sp.x0), 1});
    if (im.rects.empty()) return;
    SDL_SetRenderDrawColor(device(), col.r, col.g, col.b, col.a);
    SDL_RenderFillRectsF(device(), im.rects.data(), static_cast<int>(im.rects.size()));
    return;
  }
  auto& idx = im.indexScratch;
  idx.clear();
  int start = 0;
  // Each end is one past the contour's last point: ends {4, 10} mean points 0..3 and 4..9.
  // Contours are triangulated separately, with `start` as the base of their indices.
  for (int end : im.contours.ends) {
    std::span<const Vec2> pts(im.contours.points.data() + start, static_cast<size_t>(end - start));
    if (pts.size() >= 3) {
      if (geometry::IsConvex(pts))
        Fan(static_cast<int>(pts.size()), start, idx);
      else
        geometry::Triangulate(pts, idx, start);
    }
    start = end;
  }
  const auto& points = im.contours.points;
  auto& verts = im.vertexScratch;
  verts.resize(points.size());
  // All points become vertices, even those of skipped contours, so that a point's index is also
  // its vertex index.
  for (size_t i = 0; i < points.size(); ++i) verts[i] = {{points[i].x, points[i].y}, col, {0, 0}};
  if (!idx.empty())
    SDL_RenderGeometry(device(), nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

// The span must not refer to impl_->contours, which is cleared before the points are copied.
void Renderer::FillPolygon(std::span<const Vec2> points, Color c) {
  if (points.size() < 3) return;
  impl_->contours.Clear();
  impl_->contours.points.assign(points.begin(), points.end());
  impl_->contours.Close();
  FillContours(c);
}

void Renderer::FillCircle(Vec2 centre, float radius, Color c) {
  if (radius <= 0) return;
  impl_->contours.Clear();
  geometry::AppendCircle(centre, radius, geometry::CircleSegments(radius), impl_->contours.points);
  impl_->contours.Close();
  FillContours(c);
}

void Renderer::FillRoundedRect(Rect r, float radius, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  impl_->contours.Clear();
  // Each corner is a quarter circle and gets a quarter of the segments, but at least two: 32 for
  // the circle means 8 per corner.
  geometry::AppendRoundedRect(r, radius, std::max(2, geometry::CircleSegments(radius) / 4),
                              impl_->contours.points);
  impl_->contours.Close();
  FillContours(c);
}

void Renderer::DrawPolyline(std::span<const Vec2> points, float width, Color c, bool closed) {
  if (points.size() < 2 || width <= 0) return;
  std::vector<float> widths(points.size(), width);
  DrawPolyline(points, widths, c, closed);
}

// The stroke becomes contours to fill, so it shares the recording, blending and fill modes of the
// other shapes.
void Renderer::DrawPolyline(std::span<const Vec2> points, std::span<const float> widths, Color c,
                            bool closed) {
  impl_->contours.Clear();
  geometry::StrokePolyline(points, widths, closed, impl_->contours);
  FillContours(c);
}

}  // namespace engine
