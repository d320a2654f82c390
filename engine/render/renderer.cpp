/*
 * Drives SDL to draw frames into a window or an offscreen surface, and reads them back as pixels
 * or PNG files. In a window, BeginFrame normally starts a recording: Clear, DrawTriangles and
 * SetClip store commands and feed a running hash, and Present drops the frame if the hash equals
 * that of the frame on screen. Otherwise Flush draws the commands. Binding a target or reading
 * pixels flushes early, after which calls go straight to SDL. Targets form a stack, and textures
 * watch the renderer's lifetime so that they are not freed twice.
 */
#include "engine/render/renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer_impl.h"
#include "engine/render/screen.h"
#include "engine/render/software_gl.h"

namespace engine {
namespace {

// Does not own the renderer; the creating functions return the owning pointer, and the destructor
// clears this one if it still points at the renderer being destroyed.
Renderer* gCurrent = nullptr;

}  // namespace

Texture::~Texture() {
  // SDL_DestroyRenderer also frees the renderer's textures, so a tracked texture that outlives its
  // renderer must not free its handle again. An untracked one has no such check and relies on
  // being destroyed before the renderer.
  if (tex_ && (!tracked_ || !owner_.expired())) SDL_DestroyTexture(tex_);
}

void Texture::Update(const unsigned char* rgba, int pitch) {
  if (valid() && rgba) SDL_UpdateTexture(tex_, nullptr, rgba, pitch);
  // The version goes into the frame's hash, so drawing the same texture with new pixels makes the
  // frame count as changed.
  MarkChanged();
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
  if (width <= 0 || height <= 0) {
    log::Error("Renderer: invalid headless size " + std::to_string(width) + "x" +
               std::to_string(height));
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->impl_ = std::make_unique<Impl>();
  // The offscreen surface (8 MB at 1080 x 1920, cleared) is made at the first drawing or
  // texture: a run that never draws, as autoplay's, never makes it.
  r->impl_->frameW = width;
  r->impl_->frameH = height;
  Screen::SetSize(width, height);
  gCurrent = r.get();
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(int width, int height, const std::string& title,
                                                   std::string* error) {
  // Reads SDL's error before anything is torn down. On return the half-built renderer is
  // destroyed, and its destructor releases just what was made so far, which is why ownsVideo is
  // set only after the video subsystem has started.
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return nullptr;
  };
  std::unique_ptr<Renderer> r(new Renderer());
  r->impl_ = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video device");
  r->impl_->ownsVideo = true;
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_RESIZABLE);
  if (!r->window_) return fail("cannot open a window");
  // Without a GPU the window draws with SDL's software renderer (see software_gl.h); a
  // driver the user names in SDL_RENDER_DRIVER is kept.
  const bool driverNamed = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  bool software = !driverNamed && DisplayRendersInSoftware(r->window_);
  if (!software) {
    r->renderer_ =
        SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Software GL may show only once the renderer exists. It is destroyed before the fallback
    // because SDL allows one renderer per window.
    if (r->renderer_ && !driverNamed && RendererOnSoftwareGl(r->renderer_)) {
      SDL_DestroyRenderer(r->renderer_);
      r->renderer_ = nullptr;
      software = true;
    }
  }
  // Straight into the window's pixels, not through a GL renderer of SDL's own.
  if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Reached without a renderer in two cases: software drawing was chosen above, or the accelerated
  // renderer could not be created.
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (software && r->renderer_) log::Info("Renderer: no GPU for this display; drawing in software");
  if (!r->renderer_) return fail("cannot create a renderer");
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // Asks the renderer itself, since a driver named by the user or the fallback above may have
  // produced either kind.
  if (SDL_GetRendererInfo(r->renderer_, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE))
    r->impl_->fillMode = FillMode::Triangles;
  // The frame takes the window's size in pixels, which can exceed the requested size on a
  // high-density screen. It stays fixed from here on; BindFrame and Present handle a window that
  // no longer matches it.
  SDL_GetWindowSizeInPixels(r->window_, &r->impl_->frameW, &r->impl_->frameH);
  r->impl_->skipUnchanged = true;
  Screen::SetSize(r->width(), r->height());
  gCurrent = r.get();
  return r;
}

Renderer::~Renderer() {
  if (gCurrent == this) gCurrent = nullptr;
  if (impl_) {
    // The order matters. The caches are emptied while alive still holds, so textures held nowhere
    // else are destroyed normally, and the fonts are closed before TTF_Quit. After alive is reset
    // the remaining textures, impl_->frameTexture among them, leave their handles to
    // SDL_DestroyRenderer. The renderer itself goes before the surface or window it draws into.
    impl_->targets.clear();
    impl_->svgs.clear();
    impl_->texts.clear();
    impl_->images.clear();
    for (auto& [key, font] : impl_->fonts)
      if (font) TTF_CloseFont(font);
    impl_->fonts.clear();
    if (impl_->ownsTtf) TTF_Quit();
    impl_->alive.reset();  // textures still held elsewhere now know SDL frees them
  }
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (impl_ && impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Renderer* Renderer::Current() { return gCurrent; }

int Renderer::width() const { return impl_->frameW; }

int Renderer::height() const { return impl_->frameH; }

SDL_Renderer* Renderer::sdl() const { return const_cast<Renderer*>(this)->device(); }

SDL_Renderer* Renderer::device() {
  // A window's renderer is made at creation, so only the headless case continues. deviceFailed
  // stops each later call from trying again and logging the same error.
  if (renderer_ || window_ || impl_->deviceFailed) return renderer_;
  surface_ =
      SDL_CreateRGBSurfaceWithFormat(0, impl_->frameW, impl_->frameH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    // Every drawing then fails quietly: one line says why.
    impl_->deviceFailed = true;
    log::Error(std::string("Renderer: cannot create the offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  return renderer_;
}

void Renderer::BeginFrame() {
  Impl& im = *impl_;
  // Recording needs a frame that starts from nothing: with a target or the frame texture already
  // bound, the drawing goes directly to SDL instead.
  if (im.skipUnchanged && !im.recording && im.targets.empty() && !im.frameBound) {
    im.recording = true;
    im.commands.clear();
    // Each frame starts from the same value, so equal drawing gives an equal hash. The output size
    // and fill mode are added because the same commands give other pixels when either changes.
    im.hash = 14695981039346656037ull;
    int ow = 0, oh = 0;
    if (window_) SDL_GetRendererOutputSize(device(), &ow, &oh);
    im.Hash(ow);
    im.Hash(oh);
    im.Hash(im.fillMode);
    return;
  }
  BindFrame();
}

void Renderer::BindFrame() {
  if (!window_ || impl_->frameBound) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(device(), &ow, &oh);
  // While the window still has the frame's size, no intermediate texture is needed.
  if (ow == impl_->frameW && oh == impl_->frameH) return;  // drawn straight to the window
  if (!impl_->frameTexture || !impl_->frameTexture->valid()) {
    impl_->frameTexture = CreateTarget(impl_->frameW, impl_->frameH);
    if (!impl_->frameTexture) return;
    // The finished frame replaces what is under it: with blending on, translucent pixels would mix
    // with the black that Present clears to.
    SDL_SetTextureBlendMode(impl_->frameTexture->sdl(), SDL_BLENDMODE_NONE);
  }
  // Present undoes this BeginTarget when frameBound is set, so the two must change together.
  BeginTarget(impl_->frameTexture);
  impl_->frameBound = true;
}

Vec2 Renderer::WindowToFrame(Vec2 p) const {
  if (!window_) return p;
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // Window coordinates to output pixels (they differ on high-density screens).
  Vec2 output{p.x * static_cast<float>(ow) / std::max(1, ww),
              p.y * static_cast<float>(oh) / std::max(1, wh)};
  if (ow == impl_->frameW && oh == impl_->frameH) return output;
  return OutputToFrame(FitLetterbox(ow, oh, impl_->frameW, impl_->frameH), impl_->frameW,
                       impl_->frameH, output);
}

void Renderer::ToggleFullscreen() {
  if (!window_) return;
  const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log::Error(std::string("Renderer: cannot change full screen: ") + SDL_GetError());
}

int Renderer::targetWidth() const {
  const auto& t = impl_->targets;
  // The top of the stack can be null: BeginTarget pushes null when binding fails with no target
  // below. Drawing then still goes to the frame, so its size applies.
  return t.empty() || !t.back() ? width() : t.back()->width();
}

int Renderer::targetHeight() const {
  const auto& t = impl_->targets;
  return t.empty() || !t.back() ? height() : t.back()->height();
}

void Renderer::Clear(Color c) {
  if (impl_->recording) {
    impl_->Record(Impl::Command::Kind::Clear).color = c;
    impl_->Hash(c);
    return;
  }
  SDL_Color s = impl::ToSdl(c);
  SDL_SetRenderDrawColor(device(), s.r, s.g, s.b, s.a);
  SDL_RenderClear(device());
}

void Renderer::DrawTriangles(std::span<const Vertex> vertices, std::span<const int> indices,
                             const Texture* texture) {
  if (vertices.empty()) return;
  if (texture && !texture->valid()) return;
  if (impl_->recording) {
    // The command must keep the texture alive until it is drawn, which takes a shared pointer.
    // Without one, Flush draws what was recorded and ends recording, and this call falls through
    // to the immediate path, keeping the drawing order.
    std::shared_ptr<const Texture> kept = texture ? texture->weak_from_this().lock() : nullptr;
    if (texture && !kept) {
      Flush();  // a texture that no shared pointer owns may be gone by the end of the frame
    } else {
      Impl& im = *impl_;
      Impl::Command& c = im.Record(Impl::Command::Kind::Triangles);
      // Copied because the spans may point at the caller's temporary arrays, as DrawTexture's
      // local vertices do, and the drawing happens later.
      c.vertices.assign(vertices.begin(), vertices.end());
      c.indices.assign(indices.begin(), indices.end());
      c.texture = std::move(kept);
      im.Hash(vertices.data(), vertices.size_bytes());
      im.Hash(indices.data(), indices.size_bytes());
      // The serial identifies the texture and the version its pixels; a pointer could be reused by
      // a new texture. Untextured triangles hash zeros.
      im.Hash(texture ? texture->serial() : 0ull);
      im.Hash(texture ? texture->version() : 0ull);
      return;
    }
  }
  auto& out = impl_->vertexScratch;
  out.resize(vertices.size());
  bool opaque = true;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    out[i] = {{v.position.x, v.position.y}, impl::ToSdl(v.color), {v.uv.x, v.uv.y}};
    opaque = opaque && out[i].color.a == 255;
  }
  // One translucent vertex is enough to make the whole batch not opaque. A textured batch uses the
  // blend mode set on its texture instead.
  if (!texture) impl::SetBlend(device(), opaque);
  // Without indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(device(), texture ? texture->sdl() : nullptr, out.data(),
                     static_cast<int>(out.size()), indices.empty() ? nullptr : indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::DrawTexture(const Texture& texture, const Vec2 corners[4], Color tint, Rect uv) {
  if (!texture.valid()) return;
  // The corners run clockwise from the top left, matching the order of corners. A uv of {0.5, 0,
  // 0.5, 1} gives u from 0.5 to 1, the right half of the texture.
  const Vec2 uvs[4] = {{uv.x, uv.y},
                       {uv.x + uv.width, uv.y},
                       {uv.x + uv.width, uv.y + uv.height},
                       {uv.x, uv.y + uv.height}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {corners[i], tint, uvs[i]};
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(v, kQuad, &texture);
}

void Renderer::SetClip(Rect r) {
  if (impl_->recording) {
    impl_->Record(Impl::Command::Kind::Clip).rect = r;
    // The clip changes which pixels the later commands reach, so it must count in the hash too.
    impl_->Hash(r);
    return;
  }
  if (r.width <= 0 || r.height <= 0) {
    SDL_RenderSetClipRect(device(), nullptr);
    return;
  }
  SDL_Rect rect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                static_cast<int>(std::ceil(r.width)), static_cast<int>(std::ceil(r.height))};
  SDL_RenderSetClipRect(device(), &rect);
}

std::shared_ptr<Texture> Renderer::CreateStreamingTexture(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is the layout Update
  // is given.
  SDL_Texture* t = SDL_CreateTexture(device(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     width, height);
  if (!t) {
    log::Error(std::string("Renderer: cannot create a streaming texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return impl_->Wrap(t, width, height);
}

std::shared_ptr<Texture> Renderer::CreateTarget(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(device(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     width, height);
  if (!t) {
    log::Error(std::string("Renderer: cannot create a render target: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return impl_->Wrap(t, width, height);
}

void Renderer::BeginTarget(const std::shared_ptr<Texture>& target) {
  // What was recorded so far belongs to the previous target, so it must be drawn before the
  // switch.
  Flush();
  // Whatever is drawn into the target changes its pixels; the new version makes a frame that shows
  // it hash differently.
  if (target) target->MarkChanged();
  if (!target || !target->valid() || SDL_SetRenderTarget(device(), target->sdl()) != 0) {
    log::Error("Renderer: the render target cannot be bound");
    // Keep Begin/End balanced: draw to the current target meanwhile.
    impl_->targets.push_back(impl_->targets.empty() ? nullptr : impl_->targets.back());
    return;
  }
  impl_->targets.push_back(target);
}

void Renderer::EndTarget() {
  if (impl_->targets.empty()) return;
  impl_->targets.pop_back();
  // Returns to the enclosing target, so pairs can nest. A null or no longer valid entry selects
  // SDL's default target, the window or offscreen surface.
  const auto* next = impl_->targets.empty() ? nullptr : impl_->targets.back().get();
  SDL_SetRenderTarget(device(), next && next->valid() ? next->sdl() : nullptr);
}

bool Renderer::ReadPixels(std::vector<unsigned char>& rgb, int& width, int& height) {
  return ReadPixels(Rect{}, rgb, width, height);
}

bool Renderer::ReadPixels(Rect area, std::vector<unsigned char>& rgb, int& width, int& height) {
  // Recorded commands have not reached the pixels yet.
  Flush();
  int tw = targetWidth(), th = targetHeight();
  SDL_Rect full{0, 0, tw, th};
  SDL_Rect want = full;
  if (area.width > 0 && area.height > 0) {
    SDL_Rect asked{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                   static_cast<int>(area.height)};
    // On a 100 x 100 target, an area at x = 90 of width 20 gives 10 columns. An area wholly
    // outside gives an empty size, so the call returns false with rgb cleared; an area without
    // width or height asks for the whole target.
    if (!SDL_IntersectRect(&asked, &full, &want)) want = {0, 0, 0, 0};
  }
  width = want.w;
  height = want.h;
  if (width <= 0 || height <= 0) {
    rgb.clear();
    return false;
  }
  // Rows are packed without padding, as WriteRgbPng expects them. The cast makes the
  // multiplication run in size_t rather than int.
  rgb.resize(static_cast<size_t>(width) * height * 3);
  if (SDL_RenderReadPixels(device(), &want, SDL_PIXELFORMAT_RGB24, rgb.data(), width * 3) != 0) {
    log::Error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool Renderer::SavePng(const std::string& path, std::string* error) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (!ReadPixels(rgb, w, h)) {
    // The caller gets this general reason; SDL's own message for a failed read is in the log.
    if (error) *error = "nothing to read back";
    return false;
  }
  return WriteRgbPng(path, rgb.data(), w, h, error);
}

void Renderer::Present() {
  Impl& im = *impl_;
  bool whole = im.recording;  // recorded from BeginFrame to here
  // Skipping needs a hash of the whole frame, so recording must have lasted until here, and the
  // frame on screen must have a known hash as well. The frame count and Evict still advance, so
  // caches age the same way while nothing changes.
  if (whole && !im.invalid && im.shownKnown && im.hash == im.shown) {
    im.recording = false;
    im.commands.clear();
    ++im.skipped;
    ++im.frame;
    im.Evict();
    return;
  }
  Flush();
  im.shown = im.hash;
  // A frame that was partly drawn directly has a hash of only its recorded part. Marking it
  // unknown makes the next frame be drawn whatever its hash.
  im.shownKnown = whole;
  im.invalid = false;
  ++im.presented;
  if (impl_->frameBound) {
    // Goes back to the window before the frame texture is copied into it.
    EndTarget();
    impl_->frameBound = false;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(device(), &ow, &oh);
    LetterboxRect box = FitLetterbox(ow, oh, impl_->frameW, impl_->frameH);
    SDL_Rect dst{box.x, box.y, box.width, box.height};
    // A clip still set could cut off the bars or the picture. The clear paints the bars black, and
    // the copy scales the frame into the box between them.
    SDL_RenderSetClipRect(device(), nullptr);
    SDL_SetRenderDrawColor(device(), 0, 0, 0, 255);
    SDL_RenderClear(device());
    SDL_RenderCopy(device(), impl_->frameTexture->sdl(), nullptr, &dst);
  }
  if (window_) SDL_RenderPresent(device());
  ++impl_->frame;
  impl_->Evict();
}

namespace {

// An SDL stream that appends to a byte buffer, so the PNG is encoded in memory and written
// with every error seen (SDL's file stream drops the errors of its last writes).
Sint64 BufferSize(SDL_RWops* rw) {
  // In all these callbacks data1 is the byte vector and data2 the write position, both owned by
  // EncodePng.
  return static_cast<Sint64>(
      static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}
Sint64 BufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* pos = static_cast<size_t*>(rw->hidden.unknown.data2);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? static_cast<Sint64>(*pos)
                                        : BufferSize(rw);
  // SDL_SetError returns -1, which is how a seek reports failure. Seeking past the end is allowed;
  // the next write fills the gap with zeros.
  if (base + offset < 0) return SDL_SetError("seek before the start");
  *pos = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(*pos);
}
size_t BufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
  auto* pos = static_cast<size_t*>(rw->hidden.unknown.data2);
  size_t n = size * count;
  // Grows only by what passes the end, so rewriting earlier bytes keeps the rest: with 10 bytes
  // and position 8, writing 4 gives 12.
  if (bytes->size() < *pos + n) bytes->resize(*pos + n);
  std::memcpy(bytes->data() + *pos, data, n);
  *pos += n;
  // SDL expects the number of objects written, not of bytes.
  return count;
}
size_t BufferRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int BufferClose(SDL_RWops* rw) {
  // Frees just the stream; the buffer must outlive it, as its bytes are written to the file
  // afterwards.
  SDL_FreeRW(rw);
  return 0;
}

bool EncodePng(SDL_Surface* s, std::vector<unsigned char>& bytes, std::string* error) {
  size_t pos = 0;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (error) *error = SDL_GetError();
    return false;
  }
  rw->size = BufferSize;
  rw->seek = BufferSeek;
  rw->read = BufferRead;
  rw->write = BufferWrite;
  rw->close = BufferClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->hidden.unknown.data2 = &pos;
  // The 1 hands the stream over to SDL_image to close, so rw must not be used or freed after this
  // call.
  if (IMG_SavePNG_RW(s, rw, 1) != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

/// Writes `bytes` to `path`, checking every write and the close; a partial file is removed.
bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes,
              std::string* error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The flush stands first so that it runs even after a short write. It brings out errors of data
  // still buffered, such as a full disk, and errno is saved before fclose can change it.
  ok = std::fflush(f) == 0 && ok;
  int err = ok ? 0 : errno;
  // Closing can fail too, but an earlier error is kept as the reason.
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(err ? err : EIO);
    std::error_code ec;
    // Only a regular file is removed, so a path naming a device stays. The error_code overloads
    // keep this from throwing, and the result of the removal is ignored.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
  }
  return ok;
}

}  // namespace

bool WriteRgbPng(const std::string& path, const unsigned char* rgb, int width, int height,
                 std::string* error) {
  if (!rgb || width <= 0 || height <= 0) {
    if (error) *error = "empty image";
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not write through it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgb), width,
                                                      height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  std::vector<unsigned char> bytes;
  bool encoded = EncodePng(s, bytes, error);
  SDL_FreeSurface(s);
  // The file is opened only once encoding has succeeded, so an encoding error leaves an existing
  // file at path untouched.
  return encoded && WriteAll(path, bytes, error);
}

}  // namespace engine
