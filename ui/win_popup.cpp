#include "ui/win_popup.h"

#include <algorithm>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "settings/section_settings.h"

WinPopup::WinPopup() {
  tittleRandoms = {"Very Impressive!", "Amazing !", "Righteous Distress", "So Good", "So Easy"};
}

void WinPopup::OnOpen() {
  GameController* gc = GameController::instance.Get();
  BeginOpen();
  engine::log::Info("lv =" + std::to_string(gc ? gc->currentLevelID : 0));
  if (auto* sm = SoundManager::instance.Get()) sm->PlayWin();
  DisplayButtons();
  if (gc) {
    int frontier = SectionSettings::LastLevel();
    if (gc->currentLevelID == frontier)
      SectionSettings::SetLastLevel(std::clamp(frontier + 1, 0, SectionSettings::TotalLevel));
    gc->currentLevelID = std::clamp(gc->currentLevelID + 1, 0, SectionSettings::TotalLevel);
    SectionSettings::SetCurrentLevel(gc->currentLevelID);
    if (SectionSettings::LastLevel() == SectionSettings::TotalLevel)
      SectionSettings::SetIsWinAll(true);
  }
  HoldNextButton();
  PickTitle(5);
  float s = ShowLevelInBoard();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  if (level) {
    std::vector<engine::Handle<engine::ParticleSystem>> fx = fxWin;
    engine::DoScale(level->transform(), {s, s, s}, 0.5f).OnComplete([fx] {
      for (auto& f : fx)
        if (f) f->Play(true);
    });
  }
}

void WinPopup::OnClose() {
  for (auto& f : fxWin)
    if (f) f->Stop(true);
  ResetOnClose();
  gameObject()->SetActive(false);
}

ZEN_REGISTER(WinPopup, engine::Component) {
  DescribeResultPopup(type);
  type.Field("fxWin", &WinPopup::fxWin);
}
