#pragma once
// The drawing device: an SDL window with its accelerated renderer, or a headless offscreen
// surface with SDL's software renderer. All coordinates here are screen pixels, origin
// top-left, y down.
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/vec.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

/// A GPU (or software) texture owned by the renderer that created it.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(SDL_Texture* t, int w, int h) : tex_(t), width_(w), height_(h), serial_(NextSerial()) {}
  /// A texture of a renderer whose lifetime `owner` tracks: once the renderer is gone (and
  /// SDL has freed its textures) this one reads invalid and frees nothing.
  Texture(SDL_Texture* t, int w, int h, std::weak_ptr<void> owner)
      : tex_(t),
        width_(w),
        height_(h),
        owner_(std::move(owner)),
        tracked_(true),
        serial_(NextSerial()) {}
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  SDL_Texture* sdl() const { return valid() ? tex_ : nullptr; }
  bool valid() const { return tex_ && (!tracked_ || !owner_.expired()); }
  int width() const { return width_; }
  int height() const { return height_; }
  /// Replaces the pixels of a streaming texture (RGBA bytes, width*4 per row).
  void Update(const unsigned char* rgba, int pitch);
  /// Tells apart textures and the states of their pixels: the serial is never reused, the
  /// version counts the changes of the pixels (updates, drawing into a target).
  unsigned long long serial() const { return serial_; }
  unsigned long long version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  static unsigned long long NextSerial();
  SDL_Texture* tex_;
  int width_, height_;
  std::weak_ptr<void> owner_;
  bool tracked_ = false;
  unsigned long long serial_;
  unsigned long long version_ = 0;
};

struct Vertex {
  Vec2 position;  ///< pixels
  Color color;
  Vec2 uv;  ///< texture coordinates in [0, 1]
};

/// How filled shapes become pixels: rows of pixels (written straight into the headless
/// screen, as rectangles into a target) are the fast way with SDL's software renderer,
/// triangles (ear clipping for concave polygons) with a GPU renderer. Both cover the pixels
/// whose centres are inside.
enum class FillMode { Spans, Triangles };

class Renderer {
 public:
  /// Offscreen, no window and no display needed.
  static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
  /// A resizable window; null with a reason in `error` when no display is available.
  static std::unique_ptr<Renderer> CreateWindowed(int width, int height, const std::string& title,
                                                  std::string* error);
  ~Renderer();

  /// The most recently created renderer still alive (what Camera::Render draws with).
  static Renderer* Current();

  /// Size of the frame in pixels. A window keeps the size it was opened with when it is
  /// resized or made full screen: the frame is then scaled to fit and shown letterboxed.
  int width() const;
  int height() const;
  /// Starts drawing a frame (in a resized window: into the frame texture). Present ends it.
  void BeginFrame();
  /// A point in window coordinates (as mouse events give them) in frame pixels.
  Vec2 WindowToFrame(Vec2 windowPoint) const;
  /// Window to full screen on the desktop's resolution, and back.
  void ToggleFullscreen();
  bool headless() const { return window_ == nullptr; }
  /// For drawing with SDL directly: set the draw colour and blend mode first, the fills
  /// below change them.
  SDL_Renderer* sdl() const;
  SDL_Window* window() const { return window_; }

  /// Spans on a software renderer (headless), triangles on an accelerated one.
  FillMode fillMode() const;
  void SetFillMode(FillMode mode);

  void Clear(Color c);
  /// Triangles (optionally textured); indices into `vertices`.
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                     const Texture* texture = nullptr);
  /// Any simple polygon, convex or not.
  void FillPolygon(std::span<const Vec2> points, Color c);
  void FillCircle(Vec2 centre, float radius, Color c);
  void FillRoundedRect(Rect r, float radius, Color c);
  /// A polyline of the given width with round joins; `closed` joins the last point to the first.
  void DrawPolyline(std::span<const Vec2> points, float width, Color c, bool closed = false);
  /// The same with a width per point (pixels).
  void DrawPolyline(std::span<const Vec2> points, std::span<const float> widths, Color c,
                    bool closed = false);
  /// Draws `texture` onto the quad with corners in order top-left, top-right, bottom-right,
  /// bottom-left, tinted by `tint` (alpha included).
  void DrawTexture(const Texture& texture, const Vec2 corners[4], Color tint,
                   Rect uv = {0, 0, 1, 1});
  /// Restricts drawing to a pixel rectangle; an empty rect removes the clip.
  void SetClip(Rect r);

  // Asset loads take a path relative to the asset folder (or an absolute one). A missing or
  // broken file gives one error line per path and a null texture; nothing throws.

  /// Rasterises an SVG at the given pixel size (0 for one side keeps the aspect ratio). The
  /// SVG keeps its own aspect ratio, so the texture covers width x height and may exceed
  /// one of them; cached per (path, size).
  std::shared_ptr<Texture> LoadSvg(const std::string& path, int width, int height);
  /// Width and height of an SVG document (its width/height, else its viewBox); 0 when
  /// unreadable.
  Vec2 SvgSize(const std::string& path);
  /// SVG documents rasterised so far (sizes read or textures made).
  long long svgRasterisations() const;
  /// A PNG (or any format SDL_image reads) at its own size; cached per path.
  std::shared_ptr<Texture> LoadImage(const std::string& path);
  std::shared_ptr<Texture> CreateStreamingTexture(int width, int height);
  /// Text rendered with a TTF font at `pointSize` pixels; wrapped when wrapWidth > 0, and
  /// at every '\n'. Cached per (font, size, text, colour, wrap, alignment): render in the
  /// opaque colour and fade with DrawTexture's tint alpha (an untinted texture also draws
  /// fastest in software). `align` places the lines of a multi-line text: -1 left, 0 centre,
  /// 1 right. Null for empty text.
  std::shared_ptr<Texture> RenderText(const std::string& fontPath, int pointSize,
                                      const std::string& utf8, Color c, int wrapWidth = 0,
                                      int align = -1);
  /// Pixel size of a text line without rendering it.
  Vec2 MeasureText(const std::string& fontPath, int pointSize, const std::string& utf8);

  /// Offscreen target for extra cameras; draw into it between Begin/EndTarget.
  std::shared_ptr<Texture> CreateTarget(int width, int height);
  void BeginTarget(const std::shared_ptr<Texture>& target);
  void EndTarget();

  /// RGB bytes (3 per pixel, rows top to bottom) of the current target or screen.
  bool ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height);
  /// The same for a pixel rectangle of it (clipped to it).
  bool ReadPixels(Rect area, std::vector<unsigned char>& rgb, int& width, int& height);
  /// Size of what is drawn into now: the bound target, else the screen.
  int targetWidth() const;
  int targetHeight() const;
  /// Writes the current target or screen as a 24-bit RGB PNG without alpha.
  bool SavePng(const std::string& path, std::string* error = nullptr);
  /// Shows the frame in the window; in headless mode it only ends the frame. Cached SVG
  /// rasters and texts unused for a few hundred frames are released here.
  void Present();

  /// With this on (the default in a window), the drawing between BeginFrame and Present is
  /// recorded, and a frame whose drawing is exactly that of the frame on screen is neither
  /// drawn nor presented. Whatever needs the pixels of the frame (reading them, drawing into
  /// a target) draws the recorded part at once, and that frame is always presented.
  void SetSkipUnchangedFrames(bool on);
  bool skipsUnchangedFrames() const;
  /// The next frame is drawn and presented even if unchanged (the window was uncovered,
  /// resized or shown again).
  void Invalidate();
  /// Frames presented and frames skipped as unchanged so far.
  long long presentedFrames() const;
  long long skippedFrames() const;

 private:
  Renderer() = default;
  /// The SDL renderer, made at first use when headless; null if it cannot be made.
  SDL_Renderer* device();
  /// Draws what is recorded so far and ends recording for the rest of the frame.
  void Flush();
  /// Binds what a frame is drawn into (the window, or the frame texture once resized).
  void BindFrame();
  /// Fills the union of impl_->contours with one colour, the way fillMode says.
  void FillContours(Color c);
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
