#include "engine/ui/ui_video_image.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/video/video_player.h"

namespace engine {

ZEN_REGISTER(UIVideoImage, Component) { type.Field("source", &UIVideoImage::source); }

void UIVideoImage::LateUpdate() {
  VideoPlayer* player = source ? source.Get() : gameObject()->GetComponent<VideoPlayer>();
  auto* image = gameObject()->GetComponent<UIImage>();
  if (!player || !image) return;
  // A texture whose renderer is gone draws nothing: the frame goes into a new one.
  if (texture_ && !texture_->valid()) {
    texture_.reset();
    shownVersion_ = -1;
  }
  long long version = player->frameVersion();
  if (version == shownVersion_) return;

  int width = player->frameWidth();
  int height = player->frameHeight();
  if (width > 0 && height > 0) {
    Renderer* renderer = Renderer::Current();
    if (!renderer) return;  // the frame stays due until a renderer exists
    if (!texture_ || texture_->width() != width || texture_->height() != height)
      texture_ = renderer->CreateStreamingTexture(width, height);
    if (texture_) texture_->Update(player->frame().data(), width * 4);
  } else {
    texture_.reset();  // nothing decoded: the image goes back to its own picture
  }
  // Also after a failed creation, so it is tried again with the next frame, not every frame.
  shownVersion_ = version;
  image->SetTexture(texture_);
}

}  // namespace engine
