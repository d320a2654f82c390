/*
 * Opens a waiting popup when no video is ready and polls until one is, or until the checks run
 * out. The repeating timer drives CheckAvailableVideoAds, which counts in countCheck and either
 * starts the closing routine or swaps the loading indicator for the message. isOpen gates both
 * ways of closing.
 */
#include "ui/loading_ads_popup.h"

#include "engine/scene/game_object.h"
#include "engine/ui/handler_registry.h"
#include "services/bridge.h"
#include "ui/ui_controller.h"

namespace {

bool VideoAvailable() {
  Bridge* b = Bridge::instance();
  return b && b->isAvailableVideoAds();
}

void ShowNoVideo(LoadingAdsPopup& p) {
  if (p.Loadding) p.Loadding->SetActive(false);
  if (p.Novideo) p.Novideo->SetActive(true);
}

}  // namespace

void LoadingAdsPopup::OnOpen() {
  // With a video ready there is nothing to wait for, so the popup does not appear.
  if (VideoAvailable()) return;
  gameObject()->SetActive(true);
  countCheck = 0;
  isOpen = true;
  // One timer at a time, also when the popup is opened again while it waits.
  checkTimer_.Stop();
  // This immediate check counts as the first. The timer adds one a second, so the fifth, about
  // four seconds after opening, exceeds kMaxChecks and shows the message.
  CheckAvailableVideoAds();
  engine::Handle<LoadingAdsPopup> self(this);
  checkTimer_ = engine::Scheduler::Of(*scene()).Repeat(
      this,
      [self] {
        if (self) self->CheckAvailableVideoAds();
      },
      kCheckInterval, kCheckInterval);
  if (Loadding) Loadding->SetActive(true);
  if (Novideo) Novideo->SetActive(false);
  if (Bridge* b = Bridge::instance()) b->ReloadVideo();
  if (UIController* ui = UIController::instance.Get()) ui->FadeInPanelForLoading();
}

void LoadingAdsPopup::CheckAvailableVideoAds() {
  ++countCheck;
  if (countCheck > kMaxChecks) {
    ShowNoVideo(*this);
    // Only the polling ends here. isOpen stays true, so OnClose can still close the popup.
    checkTimer_.Stop();
    return;
  }
  // The timer keeps running while the popup closes.
  if (VideoAvailable() && isOpen) StartClosing();
}

void LoadingAdsPopup::OnNovideoAvailible() { ShowNoVideo(*this); }

void LoadingAdsPopup::OnClose() {
  // Does nothing on a popup that is not open, so the panel is not faded out without need.
  if (isOpen) StartClosing();
}

void LoadingAdsPopup::StartClosing() {
  engine::Scheduler::Of(*scene()).StartRoutine(this, Closing());
}

engine::Routine LoadingAdsPopup::Closing() {
  co_await engine::WaitSeconds{kCloseDelay};
  if (UIController* ui = UIController::instance.Get()) ui->FadeOutPanel();
  gameObject()->SetActive(false);
  // Cleared after the delay, so the popup still counts as open while it waits to hide.
  isOpen = false;
}

ZEN_REGISTER(LoadingAdsPopup, engine::Component) {
  type.Field("Loadding", &LoadingAdsPopup::Loadding);
  type.Field("Novideo", &LoadingAdsPopup::Novideo);
  type.Field("countCheck", &LoadingAdsPopup::countCheck);
  type.Field("isOpen", &LoadingAdsPopup::isOpen);
  engine::RegisterHandler<LoadingAdsPopup>("OnOpen", &LoadingAdsPopup::OnOpen);
  engine::RegisterHandler<LoadingAdsPopup>("OnClose", &LoadingAdsPopup::OnClose);
  engine::RegisterHandler<LoadingAdsPopup>("OnNovideoAvailible",
                                           &LoadingAdsPopup::OnNovideoAvailible);
}
