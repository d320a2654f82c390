/*
 * Renders the capture camera, saves part of the picture as a PNG and offers it for sharing.
 * TakeLevelScreenshot only starts the Capture routine, which does the work at the end of the
 * frame. The share code and cache directory are shared by all instances and read when the routine
 * runs, so they must be set before then.
 */
#include "ui/image_capturing.h"

#include <cmath>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/screen.h"
#include "engine/time/scheduler.h"
#include "ui/share_note.h"

namespace {

// A local static is created on first use, so it is ready whenever the first caller needs it.
std::string& ShareCodeStorage() {
  static std::string code;
  return code;
}

std::string& CacheDirectoryStorage() {
  static std::string directory = std::filesystem::temp_directory_path().string();
  return directory;
}

}  // namespace

void ImageCapturing::SetCacheDirectory(std::string directory) {
  // An empty path is ignored and the earlier directory stays.
  if (!directory.empty()) CacheDirectoryStorage() = std::move(directory);
}

const std::string& ImageCapturing::CacheDirectory() { return CacheDirectoryStorage(); }

void ImageCapturing::SetShareCode(std::string code) { ShareCodeStorage() = std::move(code); }

std::string ImageCapturing::FullShareText() {
  const std::string& code = ShareCodeStorage();
  return code.empty() ? std::string(ShareText) : std::string(ShareText) + "\nMy line: " + code;
}

std::string ImageCapturing::SharedFilePath() {
  return (std::filesystem::path(CacheDirectory()) / FileName).string();
}

// Keeps the target between captures and replaces it when it is invalid or the screen size differs,
// for instance after a rotation. False means that none could be made.
bool ImageCapturing::EnsureTarget(engine::Renderer& renderer) {
  int w = engine::Screen::width(), h = engine::Screen::height();
  if (!renderTexture || !renderTexture->valid() || renderTexture->width() != w ||
      renderTexture->height() != h)
    renderTexture = renderer.CreateTarget(w, h);
  return renderTexture != nullptr;
}

void ImageCapturing::TakeLevelScreenshot(engine::Rect rect) {
  engine::Scheduler::Of(*scene()).StartRoutine(this, Capture(rect));
}

void ImageCapturing::RenderCamera(engine::Camera& camera) {
  engine::CanvasGroup* overlay = captureOverlay.Get();
  // Shown for this one render and hidden again, so the overlay stays out of the normal picture.
  if (overlay) overlay->alpha = 1;
  camera.Render();
  if (overlay) overlay->alpha = 0;
}

// Takes the rectangle by value, because the routine goes on after its caller has returned.
engine::Routine ImageCapturing::Capture(engine::Rect rect) {
  co_await engine::EndOfFrame{};
  // Too small a rectangle ends the capture quietly, without an error.
  if (rect.width < MinSide || rect.height < MinSide) co_return;
  engine::Camera* camera = captureCamera.Get();
  engine::Renderer* renderer = engine::Renderer::Current();
  if (!camera || !renderer) {
    engine::log::Error("ImageCapturing: no capture camera or renderer to capture with");
    co_return;
  }
  if (!EnsureTarget(*renderer)) co_return;  // the renderer has said why
  // From here on there is no early return: the camera must reach the last line, which detaches the
  // target again.
  camera->SetTargetTexture(renderTexture);
  RenderCamera(*camera);

  cachedTexture = {};
  // Whole pixels only. With a target 1920 high, y 100 and height 500.7, the height becomes 500 and
  // the area starts at row 1920 - 100 - 500 = 1320.
  float width = std::floor(rect.width), height = std::floor(rect.height);
  // The rectangle counts from the bottom-left corner, the target's rows from the top.
  engine::Rect area{rect.x, static_cast<float>(renderTexture->height()) - rect.y - height, width,
                    height};
  renderer->BeginTarget(renderTexture);
  bool read =
      renderer->ReadPixels(area, cachedTexture.rgb, cachedTexture.width, cachedTexture.height);
  renderer->EndTarget();

  std::string path = SharedFilePath();
  // Stays as the message when reading fails, since the PNG writer is then not called.
  std::string why = "nothing could be read back";
  std::error_code ec;
  // With an error code this does not throw; a directory that could not be made shows up as a
  // failed write.
  std::filesystem::create_directories(CacheDirectory(), ec);
  bool written = read && engine::WriteRgbPng(path, cachedTexture.rgb.data(), cachedTexture.width,
                                             cachedTexture.height, &why);
  // Frees the pixels before the share sheet opens, whether or not the write succeeded.
  cachedTexture = {};
  // An earlier picture must not be shared in place of this one.
  if (written) {
    // If sharing fails, the player is pointed to the saved file through ShareNote.
    if (!engine::platform::Share(path, ShareSubject, FullShareText(), ShareTitle))
      ShareNote::Report(path);
  } else {
    engine::log::Error("ImageCapturing: cannot write " + path + ": " + why);
  }
  camera->SetTargetTexture(nullptr);
}

ZEN_REGISTER(ImageCapturing, engine::Component) {
  type.Field("captureCamera", &ImageCapturing::captureCamera);
  type.Field("captureOverlay", &ImageCapturing::captureOverlay);
}
