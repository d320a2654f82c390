// Renderer: frames recorded call by call, so that a frame that draws exactly what is on
// screen already is neither drawn nor presented.
#include <atomic>

#include "engine/render/renderer_impl.h"

namespace engine {

unsigned long long Texture::NextSerial() {
  static std::atomic<unsigned long long> next{1};
  return next++;
}

void Renderer::Impl::Hash(const void* data, size_t size) {
  // FNV-1a over the bytes of the calls' arguments.
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

void Renderer::SetSkipUnchangedFrames(bool on) {
  Flush();
  impl_->skipUnchanged = on;
  impl_->shownKnown = false;
}

bool Renderer::skipsUnchangedFrames() const { return impl_->skipUnchanged; }

void Renderer::Invalidate() { impl_->invalid = true; }

long long Renderer::presentedFrames() const { return impl_->presented; }

long long Renderer::skippedFrames() const { return impl_->skipped; }

void Renderer::Flush() {
  Impl& im = *impl_;
  if (!im.recording) return;
  im.recording = false;
  BindFrame();
  std::vector<Impl::Command> commands = std::move(im.commands);
  im.commands.clear();
  for (Impl::Command& c : commands) {
    switch (c.kind) {
      case Impl::Command::Kind::Clear:
        Clear(c.color);
        break;
      case Impl::Command::Kind::Triangles:
        DrawTriangles(c.vertices, c.indices, c.texture.get());
        break;
      case Impl::Command::Kind::Contours:
        im.contours = std::move(c.contours);
        FillContours(c.color);
        break;
      case Impl::Command::Kind::Clip:
        SetClip(c.rect);
        break;
    }
  }
}

}  // namespace engine
