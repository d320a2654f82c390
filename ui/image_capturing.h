#pragma once
// The picture of a solved level that the player shares: the capture camera rendered into an
// off-screen target, written as a 24-bit RGB PNG in the cache directory and handed to the
// share sheet with a fixed subject, text and title.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"
#include "engine/ui/canvas_group.h"

class ImageCapturing : public engine::Component {
  ZEN_COMPONENT(ImageCapturing)
 public:
  static constexpr const char* FileName = "shared img.png";
  static constexpr const char* ShareSubject = "Get for free now!";
  static constexpr const char* ShareText = "Velmaro would be proud of you!";
  static constexpr const char* ShareTitle = "Zentrovo";
  /// A capture narrower or lower than this is ignored, pixels.
  static constexpr float MinSide = 64;

  /// RGB pixels, 3 bytes each, rows top to bottom.
  struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
  };

  engine::Handle<engine::Camera> captureCamera;
  /// Drawn only while the capture camera renders: the branding of the shared picture.
  engine::Handle<engine::CanvasGroup> captureOverlay;
  /// The capture camera's target, made with the screen's size at the first capture (again only when
  /// the screen size has changed since).
  std::shared_ptr<engine::Texture> renderTexture;
  /// The pixels of the capture being written; empty otherwise.
  Image cachedTexture;

  /// Captures `rect` (pixels, x and y from the bottom-left corner) at the end of this frame,
  /// writes it to SharedFilePath() and opens the share sheet. Returns at once.
  void TakeLevelScreenshot(engine::Rect rect);

  /// The temporary cache directory (--cache-dir); the system's temporary directory until a
  /// non-empty one is set.
  static void SetCacheDirectory(std::string directory);
  static const std::string& CacheDirectory();
  /// The cache directory joined with FileName.
  static std::string SharedFilePath();
  /// The solution code of the level just won, carried by the share text ("" for none).
  static void SetShareCode(std::string code);
  /// ShareText, then the solution code on a line of its own when there is one.
  static std::string FullShareText();

 private:
  engine::Routine Capture(engine::Rect rect);
  bool EnsureTarget(engine::Renderer& renderer);
  void RenderCamera(engine::Camera& camera);
};
