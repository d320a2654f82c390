#pragma once
// The rewarded video of the local ad back-end on screen: a screen built from a layout (its
// root named "RewardedAd", with its own canvas above the game) whose progress bar fills and
// whose countdown runs for the length of the video, with a Close button and a video panel
// that can be clicked.
//
// Elements the layout must have below its root: "Close" (a button), "Video" (a button),
// "Countdown" (a text) and "Fill" (the bar, grown from scale 0 to 1 along x).
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/scene.h"
#include "engine/ui/ui_text.h"

namespace engine::platform {

class AdBackendOverlay {
 public:
  /// Builds the screen from resource `layout`; null with the reason when it cannot be built.
  static std::unique_ptr<AdBackendOverlay> Open(Scene& scene, const std::string& layout,
                                                float videoSeconds, std::function<void()> onClose,
                                                std::function<void()> onClick, std::string* error);
  /// Removes the screen (when the scene still holds it).
  ~AdBackendOverlay();
  AdBackendOverlay(const AdBackendOverlay&) = delete;
  AdBackendOverlay& operator=(const AdBackendOverlay&) = delete;

  /// Plays `dt` seconds more of the video.
  void Advance(float dt);
  /// The video has played to its end.
  bool watched() const { return watched_; }

 private:
  AdBackendOverlay() = default;
  void ShowCountdown();

  Handle<GameObject> root_;
  Handle<UIText> countdown_;
  float videoSeconds_ = 0;
  double elapsed_ = 0;
  bool watched_ = false;
};

}  // namespace engine::platform
