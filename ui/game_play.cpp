#include "ui/game_play.h"

#include "engine/scene/game_object.h"
#include "ui/ui_controller.h"

void GamePlay::OnOpen() {
  gameObject()->SetActive(true);
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::Play;
}

void GamePlay::OnClose() {
  gameObject()->SetActive(false);
  if (auto* ui = UIController::instance.Get()) ui->currentState = UIController::State::None;
}

ZEN_REGISTER(GamePlay, engine::Component) {
  type.Field("levelName", &GamePlay::levelName);
  type.Field("btnBack", &GamePlay::btnBack);
  type.Field("btnSkip", &GamePlay::btnSkip);
  type.Field("btnHint", &GamePlay::btnHint);
}
