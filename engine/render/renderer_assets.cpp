// Renderer: textures from files (SVG, PNG) and text, each cached.
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "engine/log/log.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/svg_size.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

// LoadSvg clamps both requested sides to 0..4096, so a request for 5000 and one for 4096 share one
// cache entry, and a negative side counts as 0.
constexpr int kMaxTextureSide = 4096;
// Measured against Impl::frame: a texture last used in frame 100 survives frame 400 and goes at
// the first Evict from frame 401 on.
constexpr long long kEvictAfterFrames = 300;
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FullPath(const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : Resources::FullPath(path);
}

// The error_code overload turns a failed file query into false instead of an exception, so the
// system font is then chosen.
std::string FontFile(const std::string& path) {
  if (!path.empty()) return FullPath(path);
  std::string bundled = Resources::FullPath("fonts/DejaVuSans.ttf");
  std::error_code ec;
  return std::filesystem::is_regular_file(bundled, ec) ? bundled : kSystemFont;
}

// Rasterises an SVG file; 0 for both sides keeps the document size. SDL_image leaks the
// parsed document of a file without a size, so what cannot be a sized SVG is refused first.
SDL_Surface* RasteriseSvg(const std::string& file, int w, int h) {
  size_t size = 0;
  void* data = SDL_LoadFile(file.c_str(), &size);
  if (!data) return nullptr;
  std::string_view text(static_cast<const char*>(data), size);
  SDL_Surface* s = nullptr;
  if (text.find("<svg") != std::string_view::npos &&
      (text.find("width") != std::string_view::npos ||
       text.find("viewBox") != std::string_view::npos)) {
    // The stream reads straight from `data` without copying it, so the buffer may be freed only
    // after the stream is closed.
    if (SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size))) {
      s = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
      SDL_RWclose(rw);
    }
  } else {
    // Callers log IMG_GetError(), so the refusal needs its own text or they would show an older
    // error.
    IMG_SetError("not an SVG document with a size");
  }
  SDL_free(data);
  return s;
}

std::string Key(const std::string& path, int w, int h) {
  return path + "|" + std::to_string(w) + "|" + std::to_string(h);
}

}  // namespace

// The key may be coarser than the message: one font file that fails at several sizes is logged
// once.
void Renderer::Impl::ReportOnce(const std::string& key, const std::string& message) {
  if (reported.insert(key).second) log::Error(message);
}

// The cache key is the path as given, before FontFile resolves it. A font that cannot be opened is
// cached as null, but a failed TTF_Init returns before anything is stored, so the next call tries
// it again. The map keeps the returned pointer for later calls, so callers must not close it.
TTF_Font* Renderer::Impl::Font(const std::string& path, int pointSize) {
  auto key = std::make_pair(path, pointSize);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  if (!ownsTtf) {
    if (TTF_Init() != 0) {
      ReportOnce("ttf", std::string("Renderer: fonts unavailable: ") + TTF_GetError());
      return nullptr;
    }
    ownsTtf = true;
  }
  std::string file = FontFile(path);
  TTF_Font* font = TTF_OpenFont(file.c_str(), pointSize);
  if (!font)
    ReportOnce("font|" + file, "Renderer: cannot open font " + file + ": " + TTF_GetError());
  fonts.emplace(key, font);
  return font;
}

void Renderer::Impl::Evict() {
  // Failed loads stay (as null entries) so that each is reported only once.
  auto old = [&](const auto& entry) {
    return entry.second.texture && entry.second.lastUsed + kEvictAfterFrames < frame;
  };
  // Erasing drops only the cache's reference; a texture still held elsewhere lives on. Images are
  // not aged at all.
  std::erase_if(svgs, old);
  std::erase_if(texts, old);
}

// Tries the cheap size reader first and rasterises only as a fallback. Failure is cached as a zero
// size, which LoadSvg takes as "do not rasterise".
Vec2 Renderer::SvgSize(const std::string& path) {
  auto it = impl_->svgSizes.find(path);
  if (it != impl_->svgSizes.end()) return it->second;
  Vec2 size;
  std::string file = FullPath(path);
  size_t bytes = 0;
  void* data = SDL_LoadFile(file.c_str(), &bytes);
  bool read = data && svg::ReadSize({static_cast<const char*>(data), bytes}, &size);
  SDL_free(data);
  // Only a document that gives its size some other way is rasterised to learn it.
  if (!read) {
    // Discards whatever the failed read may have left in `size`.
    size = {};
    ++impl_->svgRasterisations;
    if (SDL_Surface* s = RasteriseSvg(file, 0, 0)) {
      size = {static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_FreeSurface(s);
    }
  }
  if (size.x <= 0 || size.y <= 0) {
    impl_->ReportOnce("svg|" + path, "Renderer: cannot read SVG " + file + ": " + IMG_GetError());
    size = {};
  }
  impl_->svgSizes.emplace(path, size);
  return size;
}

long long Renderer::svgRasterisations() const { return impl_->svgRasterisations; }

std::shared_ptr<Texture> Renderer::LoadSvg(const std::string& path, int width, int height) {
  width = std::clamp(width, 0, kMaxTextureSide);
  height = std::clamp(height, 0, kMaxTextureSide);
  std::string key = Key(path, width, height);
  auto it = impl_->svgs.find(key);
  // A hit may be a null texture from an earlier failure; it is returned without another attempt.
  if (it != impl_->svgs.end()) {
    it->second.lastUsed = impl_->frame;
    return it->second.texture;
  }
  std::shared_ptr<Texture> texture;
  Vec2 natural = SvgSize(path);
  if (natural.x > 0 && natural.y > 0) {
    // nanosvg scales uniformly by the smaller ratio; ask for the side that covers both.
    int w = width, h = height;
    // Example: a 100 x 50 document asked for at 200 x 200 has ratios 2 and 4, so the width is
    // dropped and height 200 gives 400 x 200, which covers both sides.
    if (w > 0 && h > 0) {
      if (w / natural.x >= h / natural.y)
        h = 0;
      else
        w = 0;
    }
    std::string file = FullPath(path);
    ++impl_->svgRasterisations;
    if (SDL_Surface* s = RasteriseSvg(file, w, h)) {
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(device(), s)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        texture = impl_->Wrap(t, s->w, s->h);
      }
      SDL_FreeSurface(s);
    }
    if (!texture)
      impl_->ReportOnce(key, "Renderer: cannot rasterise SVG " + file + ": " + IMG_GetError());
  }
  impl_->svgs[key] = {texture, impl_->frame};
  return texture;
}

std::shared_ptr<Texture> Renderer::LoadImage(const std::string& path) {
  auto it = impl_->images.find(path);
  if (it != impl_->images.end()) return it->second.texture;
  std::string file = FullPath(path);
  std::shared_ptr<Texture> texture;
  if (SDL_Surface* s = IMG_Load(file.c_str())) {
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(device(), s)) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      texture = impl_->Wrap(t, s->w, s->h);
    }
    SDL_FreeSurface(s);
  }
  if (!texture)
    impl_->ReportOnce("image|" + path,
                      "Renderer: cannot load image " + file + ": " + IMG_GetError());
  // Evict does not visit images, so lastUsed stays 0 and is not refreshed on a hit.
  impl_->images[path] = {texture, 0};
  return texture;
}

std::shared_ptr<Texture> Renderer::RenderText(const std::string& fontPath, int pointSize,
                                              const std::string& utf8, Color c, int wrapWidth,
                                              int align) {
  if (utf8.empty() || pointSize <= 0) return nullptr;
  // MeasureText applies the same cap, so both use the same cached font for a given request.
  pointSize = std::min(pointSize, 1024);
  SDL_Color col = impl::ToSdl(c);
  // A newline selects the wrapped call even without a wrap width; width 0 then breaks at newlines
  // only.
  bool multiline = wrapWidth > 0 || utf8.find('\n') != std::string::npos;
  // Whatever changes the pixels must be part of the key. Alignment has no effect on a single line,
  // so it is stored as -1 there and differently aligned requests share one texture.
  std::string key = fontPath + "|" + std::to_string(pointSize) + "|" +
                    std::to_string(col.r << 24 | col.g << 16 | col.b << 8 | col.a) + "|" +
                    std::to_string(wrapWidth) + "|" + std::to_string(multiline ? align : -1) + "|" +
                    utf8;
  auto it = impl_->texts.find(key);
  if (it != impl_->texts.end()) {
    it->second.lastUsed = impl_->frame;
    return it->second.texture;
  }
  std::shared_ptr<Texture> texture;
  if (TTF_Font* font = impl_->Font(fontPath, pointSize)) {
    SDL_Surface* s = nullptr;
    if (multiline) {
      // Alignment is state of the shared cached font, so it is set before each wrapped rendering.
      TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                    : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER);
      s = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), col,
                                         static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
      s = TTF_RenderUTF8_Blended(font, utf8.c_str(), col);
    }
    if (s) {
      if (SDL_Texture* t = SDL_CreateTextureFromSurface(device(), s)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        texture = impl_->Wrap(t, s->w, s->h);
      }
      SDL_FreeSurface(s);
    }
    // The null entry stored below stops this from repeating for the same key. A font that did not
    // open was already reported by Font.
    if (!texture) log::Error(std::string("Renderer: cannot render text: ") + TTF_GetError());
  }
  impl_->texts[key] = {texture, impl_->frame};
  return texture;
}

// Measures the text as a single unwrapped line, and returns zero for empty text, a non-positive
// size or a font that cannot be opened.
Vec2 Renderer::MeasureText(const std::string& fontPath, int pointSize, const std::string& utf8) {
  if (utf8.empty() || pointSize <= 0) return {};
  TTF_Font* font = impl_->Font(fontPath, std::min(pointSize, 1024));
  int w = 0, h = 0;
  if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return {};
  return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine
