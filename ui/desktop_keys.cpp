/*
 * Turns keys and wheel notches into actions on the topmost screen. BackButton decides what is on
 * top, and the other functions build on its answer: Escape taps the button it names, while
 * scrolling works only when it names the level list's button. A popup over the list therefore
 * stops scrolling too.
 */
#include "ui/desktop_keys.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_system.h"
#include "ui/list_level.h"
#include "ui/ui_controller.h"

namespace DesktopKeys {
namespace {

// Checks the whole hierarchy, as an active object under an inactive parent is not visible.
bool Showing(engine::Scene& scene, const char* screen) {
  engine::GameObject* s = scene.Find(screen);
  return s && s->activeInHierarchy();
}

/// The level list, when it is the screen on top.
engine::ScrollList* ListOnTop(engine::Scene& scene) {
  // Must match the list's entry in kBack exactly, or scrolling stops working.
  if (BackButton(scene) != "ListLevel/Back") return nullptr;
  UIController* ui = UIController::instance.Get();
  ListLevel* list = ui ? ui->listLevel.Get() : nullptr;
  return list ? list->scroller.Get() : nullptr;
}

void ScrollBy(engine::Scene& scene, float pixels) {
  if (engine::ScrollList* scroller = ListOnTop(scene))
    scroller->SetScrollPosition(scroller->scrollPosition() + pixels);
}

}  // namespace

std::string BackButton(engine::Scene& scene) {
  // Popups first, most recent kind on top; then the full screens.
  static const struct {
    const char* screen;
    const char* button;
  } kBack[] = {
      {"RatePopup", "RatePopup/Close"},
      {"RewardedAd", "RewardedAd/Close"},
      {"LoadingAdsPopup", "LoadingAdsPopup/Close"},
      {"WinPopup", "WinPopup/SelectLevel"},
      {"LosePopup", "LosePopup/Menu"},
      {"ListLevel", "ListLevel/Back"},
      {"GamePlay", "GamePlay/Back"},
  };
  // The first visible entry wins, so the table's order is the priority: with LosePopup over
  // GamePlay, the answer is LosePopup/Menu.
  for (const auto& b : kBack)
    if (Showing(scene, b.screen)) return b.button;
  UIController* ui = UIController::instance.Get();
  // The open settings group has no entry in the table, so it is checked by its flag, after all the
  // screens.
  if (ui && ui->settingGroupShowing && Showing(scene, "MainMenu")) return "MainMenu/Settings";
  return "";
}

void OnKey(engine::Scene& scene, const std::string& key) {
  if (key == "Escape") {
    // A button still on its way in (a popup's Close pops up late) takes no key either.
    std::string button = BackButton(scene);
    engine::UISystem& ui = engine::UISystem::Of(scene);
    if (!button.empty() && ui.CanTap(button)) ui.Tap(button);
    return;
  }
  engine::ScrollList* scroller = ListOnTop(scene);
  if (!scroller) return;
  // A view of 1000 pixels moves by 900.
  const float page = scroller->viewportSize() * kPageShare;
  if (key == "PageDown") ScrollBy(scene, page);
  if (key == "PageUp") ScrollBy(scene, -page);
}

// The sign is flipped: one notch away from the user lowers the scroll position by 120.
void OnWheel(engine::Scene& scene, float notches) { ScrollBy(scene, -notches * kWheelStep); }

}  // namespace DesktopKeys
