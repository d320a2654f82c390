#include "ui/lose_popup.h"

#include "audio/sound_manager.h"
#include "engine/scene/game_object.h"
#include "ui/ui_controller.h"

LosePopup::LosePopup() { tittleRandoms = {"Oh no!", "Poor fellow!", "What a pity!", "Opps!"}; }

void LosePopup::OnOpen() {
  BeginOpen();
  if (auto* sm = SoundManager::instance.Get()) sm->PlayLose();
  DisplayButtons();
  HoldNextButton();
  PickTitle(4);
  ShowLevelInBoard();
}

void LosePopup::OnClose() {
  ResetOnClose();
  if (auto* ui = UIController::instance.Get(); ui && ui->captureCanvasObj)
    ui->captureCanvasObj->SetActive(false);
  gameObject()->SetActive(false);
}

ZEN_REGISTER(LosePopup, engine::Component) { DescribeResultPopup(type); }
