/*
 * Fills a level cell from the stored progress and starts its level when pressed. SetData reduces
 * the progress to one look, and the background, marker, button state and star row all follow from
 * it. The press handler loads the ID that SetData stored, so a cell has to be filled before it can
 * be pressed.
 */
#include "ui/level_cell_view.h"

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/handler_registry.h"
#include "settings/level_records.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/list_level.h"
#include "ui/ui_controller.h"

LevelCellView::Look LevelCellView::LookFor(int id, int frontier, bool winAll) {
  // With frontier 5, level 4 is passed, 5 is in progress and 6 is locked. On the last level the
  // frontier alone cannot tell reached from won, so winAll decides there.
  if (id < frontier || (id == frontier && id == SectionSettings::TotalLevel && winAll))
    return Look::Passed;
  return id > frontier ? Look::Locked : Look::InProgress;
}

void LevelCellView::SetData(const EntryList*, int idCell) {
  engine::GameObject* content = container.Get();
  bool shown = idCell <= SectionSettings::TotalLevel;
  if (content) content->SetActive(shown);
  // A hidden cell leaves here before ID is written, so it keeps its previous ID, label and sprites
  // until it is filled with an existing level again.
  if (!shown) return;
  ID = idCell;
  std::string name = "Level " + std::to_string(ID);
  if (content) content->name = name;
  if (engine::UIText* label = levelText.Get()) {
    label->text = name;
    // Its own name too, so the snapshot's texts tell which cells are on screen.
    label->gameObject()->name = name;
  }
  Look look = LookFor(ID, SectionSettings::LastLevel(), SectionSettings::IsWinAll());
  if (engine::UIImage* bg = bgImage.Get())
    bg->sprite = look == Look::Passed   ? spritePass
                 : look == Look::Locked ? spriteNotPass
                                        : SpriteProcessing;
  if (engine::GameObject* marker = levelProcessing.Get())
    marker->SetActive(look == Look::InProgress);
  // Both outcomes are written here, as for the marker and the stars, because a reused view may
  // still carry the state of another level.
  if (engine::UIButton* b = button.Get()) b->interactable = look != Look::Locked;
  if (StarRow* row = starRow.Get()) {
    // Records are read for passed levels alone; the 0 used for the others hides the row below.
    const int best = look == Look::Passed ? LevelRecords::BestStars(ID) : 0;
    row->gameObject()->SetActive(best > 0);
    row->Show(best);
  }
}

void LevelCellView::OnLevelButtonClick() {
  SoundManager* sm = SoundManager::instance.Get();
  UIController* ui = UIController::instance.Get();
  GameController* gc = GameController::instance.Get();
  if (sm) sm->PlayAudioClip(sm->sellecLevel);
  // The screen is switched over first: list hidden, game view active, state set to Play. The level
  // loads last, once that state is in place.
  if (ui && ui->listLevel) ui->listLevel->OnClose();
  if (ui) {
    if (GamePlay* gp = ui->gamePlay.Get()) gp->gameObject()->SetActive(true);
    ui->currentState = UIController::State::Play;
  }
  if (sm) sm->PlayBackgroundSound(sm->listMusicGamePlay);
  engine::log::Info("Click" + std::to_string(gc ? gc->currentLevelID : 0));
  if (gc) gc->LoadLevel(ID);
}

ZEN_REGISTER(LevelCellView, engine::Component) {
  type.Field("ID", &LevelCellView::ID);
  type.Field("container", &LevelCellView::container);
  type.Field("levelText", &LevelCellView::levelText);
  type.Field("bgImage", &LevelCellView::bgImage);
  type.Field("spritePass", &LevelCellView::spritePass);
  type.Field("spriteNotPass", &LevelCellView::spriteNotPass);
  type.Field("SpriteProcessing", &LevelCellView::SpriteProcessing);
  type.Field("levelProcessing", &LevelCellView::levelProcessing);
  type.Field("button", &LevelCellView::button);
  type.Field("starRow", &LevelCellView::starRow);
  engine::RegisterHandler<LevelCellView>("OnLevelButtonClick", &LevelCellView::OnLevelButtonClick);
}
