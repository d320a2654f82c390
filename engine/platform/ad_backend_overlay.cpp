#include "engine/platform/ad_backend_overlay.h"

#include <cmath>

#include "engine/scene/scene_loader.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_button.h"

namespace engine::platform {
namespace {
// Sums of 1/60 s frames carry rounding error; the video counts as played within this margin.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

std::unique_ptr<AdBackendOverlay> AdBackendOverlay::Open(Scene& scene, const std::string& layout,
                                                         float videoSeconds,
                                                         std::function<void()> onClose,
                                                         std::function<void()> onClick,
                                                         std::string* error) {
  GameObject* root = SceneLoader::Instantiate(scene, layout, nullptr);
  if (!root) {
    *error = "cannot build the layout " + layout;
    return nullptr;
  }
  GameObject* closeObject = root->FindChild("Close");
  GameObject* videoObject = root->FindChild("Video");
  GameObject* countdownObject = root->FindChild("Countdown");
  GameObject* fill = root->FindChild("Fill");
  UIButton* close = closeObject ? closeObject->GetComponent<UIButton>() : nullptr;
  UIButton* video = videoObject ? videoObject->GetComponent<UIButton>() : nullptr;
  UIText* countdown = countdownObject ? countdownObject->GetComponent<UIText>() : nullptr;
  if (!close || !video || !countdown || !fill) {
    scene.DestroyImmediate(root);
    *error = layout + " lacks a Close button, a Video button, a Countdown text or a Fill bar";
    return nullptr;
  }
  // The ad covers the app, whatever scene the game loads meanwhile.
  root->persistent = true;
  close->onClick.AddListener(root, std::move(onClose));
  video->onClick.AddListener(root, std::move(onClick));
  Vec3 full = fill->transform()->localScale();
  fill->transform()->SetLocalScale({0, full.y, full.z});
  DoScale(fill->transform(), Vec3{1, full.y, full.z}, videoSeconds).SetEase(EaseType::Linear);

  std::unique_ptr<AdBackendOverlay> overlay(new AdBackendOverlay());
  overlay->root_ = root;
  overlay->countdown_ = countdown;
  overlay->videoSeconds_ = videoSeconds;
  overlay->Advance(0);
  return overlay;
}

AdBackendOverlay::~AdBackendOverlay() {
  GameObject* root = root_.Get();
  if (!root) return;
  // Hidden at once; removed at the end of the frame, since the Close button that ends the ad
  // may be running its click right now.
  root->SetActive(false);
  root->scene()->Destroy(root);
}

void AdBackendOverlay::Advance(float dt) {
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= videoSeconds_) watched_ = true;
  ShowCountdown();
}

void AdBackendOverlay::ShowCountdown() {
  UIText* text = countdown_.Get();
  if (!text) return;
  if (watched_) {
    text->text = "Reward earned";
  } else {
    text->text =
        std::to_string(static_cast<int>(std::ceil(videoSeconds_ - elapsed_ - kTimeEpsilon)));
  }
}

}  // namespace engine::platform
