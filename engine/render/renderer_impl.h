#pragma once
// Private state of Renderer shared by its drawing half (renderer.cpp) and its asset half
// (renderer_assets.cpp): texture caches, fonts and scratch buffers.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/renderer.h"

namespace engine {
namespace impl {

inline Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
inline SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

/// Opaque drawing skips blending: SDL's software renderer blends each triangle through a
/// temporary surface, which costs several times the plain fill.
inline void SetBlend(SDL_Renderer* r, bool opaque) {
  SDL_SetRenderDrawBlendMode(r, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

}  // namespace impl

struct Renderer::Impl {
  /// Expires when the renderer goes; textures check it before freeing themselves.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  bool ownsVideo = false;  // SDL_InitSubSystem(VIDEO) done by this renderer
  bool ownsTtf = false;
  bool deviceFailed = false;  // the headless surface could not be made (already reported)

  struct Cached {
    std::shared_ptr<Texture> texture;  // null: the load failed (already reported)
    long long lastUsed = 0;
  };
  std::unordered_map<std::string, Cached> svgs;   // "path|w|h"
  std::unordered_map<std::string, Cached> texts;  // font|size|colour|wrap|align|text
  std::unordered_map<std::string, Cached> images;
  std::unordered_map<std::string, Vec2> svgSizes;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;  // null: cannot be opened
  std::set<std::string> reported;                          // paths whose failure was logged
  long long frame = 0;
  long long svgRasterisations = 0;

  std::vector<std::shared_ptr<Texture>> targets;  // bound render targets, innermost last

  // A window keeps the frame size it was opened with; once resized, each frame is drawn
  // into `frame` and shown letterboxed (see BeginFrame and Present).
  int frameW = 0, frameH = 0;
  std::shared_ptr<Texture> frameTexture;
  bool frameBound = false;

  FillMode fillMode = FillMode::Spans;
  std::vector<SDL_Vertex> vertexScratch;
  std::vector<int> indexScratch;
  geometry::Contours contours;  // what FillContours fills next
  std::vector<geometry::Span> spans;
  std::vector<SDL_FRect> rects;

  /// The drawing of the frame being recorded, call by call, and a hash of it.
  struct Command {
    enum class Kind { Clear, Triangles, Contours, Clip } kind = Kind::Clear;
    Color color;
    Rect rect;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::shared_ptr<const Texture> texture;
    geometry::Contours contours;
  };
  bool skipUnchanged = false;
  bool recording = false;
  bool invalid = true;           // the next frame is presented whatever it holds
  unsigned long long hash = 0;   // of the frame being recorded
  unsigned long long shown = 0;  // of the frame on screen
  bool shownKnown = false;       // false: what is on screen was not recorded whole
  std::vector<Command> commands;
  long long presented = 0, skipped = 0;
  void Hash(const void* data, size_t size);
  /// A new recorded call of kind `k`, its kind already hashed.
  Command& Record(Command::Kind k) {
    Hash(k);
    Command& c = commands.emplace_back();
    c.kind = k;
    return c;
  }
  template <class T>
  void Hash(const T& value) {
    Hash(&value, sizeof value);
  }

  std::shared_ptr<Texture> Wrap(SDL_Texture* t, int w, int h) {
    return std::make_shared<Texture>(t, w, h, std::weak_ptr<void>(alive));
  }
  /// Logs `message` once per `key`.
  void ReportOnce(const std::string& key, const std::string& message);
  TTF_Font* Font(const std::string& path, int pointSize);
  void Evict();
};

}  // namespace engine
