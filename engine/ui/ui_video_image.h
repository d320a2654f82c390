#pragma once
// Shows the frames of a VideoPlayer (`source`, or the object's own) in the object's UIImage,
// through a streaming texture that follows the video's frame size.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"
#include "engine/video/video_player.h"

namespace engine {

class Texture;

class UIVideoImage : public Component {
  ZEN_COMPONENT(UIVideoImage)
 public:
  /// The player whose frames show; empty: the player on this object.
  Handle<VideoPlayer> source;
  /// The texture handed to the image; null while the player has no frame.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  /// Copies a new frame into the texture after the player's Update has advanced it.
  void LateUpdate() override;

 private:
  std::shared_ptr<Texture> texture_;
  long long shownVersion_ = -1;  // frameVersion() of the pixels in texture_
};

}  // namespace engine
