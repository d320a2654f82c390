#pragma once
// The drawing device: an SDL window with its accelerated renderer, or a headless offscreen
// surface with SDL's software renderer. All coordinates here are screen pixels, origin
// top-left, y down.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/vec.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

/// A GPU (or software) texture owned by the renderer that created it.
class Texture {
 public:
  Texture(SDL_Texture* t, int w, int h) : tex_(t), width_(w), height_(h) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  SDL_Texture* sdl() const { return tex_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Replaces the pixels of a streaming texture (RGBA bytes, width*4 per row).
  void Update(const unsigned char* rgba, int pitch);

 private:
  SDL_Texture* tex_;
  int width_, height_;
};

struct Vertex {
  Vec2 position;  ///< pixels
  Color color;
  Vec2 uv;  ///< texture coordinates in [0, 1]
};

class Renderer {
 public:
  /// Offscreen, no window and no display needed.
  static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
  /// A resizable window; null with a reason in `error` when no display is available.
  static std::unique_ptr<Renderer> CreateWindowed(int width, int height, const std::string& title,
                                                  std::string* error);
  ~Renderer();

  int width() const;   ///< output size in pixels (the window's drawable size)
  int height() const;
  bool headless() const { return window_ == nullptr; }
  SDL_Renderer* sdl() const { return renderer_; }
  SDL_Window* window() const { return window_; }

  void Clear(Color c);
  /// Triangles (optionally textured); indices into `vertices`.
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     const Texture* texture = nullptr);
  /// Any simple polygon, convex or not (ear clipping).
  void FillPolygon(std::span<const Vec2> points, Color c);
  void FillCircle(Vec2 centre, float radius, Color c);
  void FillRoundedRect(Rect r, float radius, Color c);
  /// A polyline of the given width with round joins; `closed` joins the last point to the first.
  void DrawPolyline(std::span<const Vec2> points, float width, Color c, bool closed = false);
  /// Draws `texture` onto the quad with corners in order top-left, top-right, bottom-right,
  /// bottom-left, tinted by `tint` (alpha included).
  void DrawTexture(const Texture& texture, const Vec2 corners[4], Color tint,
                   Rect uv = {0, 0, 1, 1});
  /// Restricts drawing to a pixel rectangle; an empty rect removes the clip.
  void SetClip(Rect r);

  /// Rasterises an SVG at the given pixel size (0 for one side keeps the aspect ratio).
  std::shared_ptr<Texture> LoadSvg(const std::string& path, int width, int height);
  std::shared_ptr<Texture> LoadImage(const std::string& path);
  std::shared_ptr<Texture> CreateStreamingTexture(int width, int height);
  /// Text rendered with a TTF font at `pointSize` pixels; wrapped when wrapWidth > 0.
  std::shared_ptr<Texture> RenderText(const std::string& fontPath, int pointSize,
                                      const std::string& utf8, Color c, int wrapWidth = 0);
  /// Pixel size of a text line without rendering it.
  Vec2 MeasureText(const std::string& fontPath, int pointSize, const std::string& utf8);

  /// Offscreen target for extra cameras; draw into it between Begin/EndTarget.
  std::shared_ptr<Texture> CreateTarget(int width, int height);
  void BeginTarget(const std::shared_ptr<Texture>& target);
  void EndTarget();

  /// RGB bytes (3 per pixel, rows top to bottom) of the current target or screen.
  bool ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height);
  /// Writes the current target or screen as a 24-bit RGB PNG without alpha.
  bool SavePng(const std::string& path, std::string* error = nullptr);
  void Present();

 private:
  Renderer() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

/// Writes RGB bytes (3 per pixel) as a 24-bit PNG.
bool WriteRgbPng(const std::string& path, const unsigned char* rgb, int width, int height,
                 std::string* error = nullptr);

}  // namespace engine
