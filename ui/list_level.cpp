/*
 * Feeds the level list with entries and decides where it is scrolled. EnsureLoaded registers this
 * object as the data source and builds the entries; the list then asks back through
 * GetNumberOfCells, GetCellViewSize and GetCellView. OnOpen reloads the views so that they pick up
 * the stored progress, then jumps to the row TargetFor picks. A scripted tap enters through
 * RevealTapTarget, which turns a path into a level number and scrolls to it.
 */
#include "ui/list_level.h"

#include <algorithm>
#include <charconv>

#include "audio/sound_manager.h"
#include "core/game_controller.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/handler_registry.h"
#include "settings/section_settings.h"
#include "ui/game_play.h"
#include "ui/ui_controller.h"

void ListLevel::Start() { EnsureLoaded(); }

void ListLevel::EnsureLoaded() {
  if (loaded_) return;
  // Set before the scroller is tested, so a missing list is logged once and not tried again on
  // every opening.
  loaded_ = true;
  if (!scroller) {
    engine::log::Error("ListLevel: no scroll list");
    return;
  }
  // The source has to be in place first, since LoadData ends by reloading the list.
  scroller->SetDataSource(this);
  LoadData();
}

void ListLevel::LoadData() {
  auto entries = std::make_shared<EntryList>();
  // The cell count should divide TotalLevel, as 96 / 3 gives 32 full rows; the division drops a
  // remainder. The max keeps a count of 0 from dividing by zero.
  int rows = SectionSettings::TotalLevel / std::max(1, numberOfCellsPerRow);
  for (int id = 1; id <= rows; ++id) entries->push_back(std::make_shared<RowData>(id));
  entries->push_back(std::make_shared<FooterData>());
  // A new list replaces the old one instead of changing it, so row views that still share the old
  // entries keep valid data.
  _data = std::move(entries);
  if (scroller) scroller->ReloadData();
}

ListLevel::ScrollTarget ListLevel::TargetFor(bool scrollToFirst, bool firstOpen, int frontier,
                                             int currentLevelID, int cellsPerRow) {
  int n = std::max(1, cellsPerRow);
  // Index of the last level row, 31 for 96 levels in rows of 3; the footer entry after it is not
  // counted.
  int last = (SectionSettings::TotalLevel - 1) / n;
  // Within two rows of the last one the list stops at its end instead of centring.
  auto around = [&](int level) {
    int k = (level - 1) / n;
    // With 3 cells a row, level 87 is in row 28, three before the last, and is centred. Level 88
    // is in row 29, so the target becomes row 31 at alignment 1.
    return last - k > 2 ? ScrollTarget{k, 0.5f} : ScrollTarget{last, 1.f};
  };
  // firstOpen is tested first and wins when both flags are set.
  if (firstOpen) return around(frontier);
  if (scrollToFirst) return {0, 0.5f};
  return around(currentLevelID);
}

void ListLevel::OnOpen(bool scrollToFirst, bool firstOpen) {
  // The screen may be opened before Start has run, and the reload below needs the entries.
  EnsureLoaded();
  if (engine::GameObject* c = container.Get()) {
    c->SetActive(true);
    c->transform()->SetLocalPosition({0, 0, 0});
  }
  UIController* ui = UIController::instance.Get();
  if (ui) {
    ui->currentState = UIController::State::None;
    if (GamePlay* gp = ui->gamePlay.Get()) gp->OnClose();
  }
  engine::ScrollList* list = scroller.Get();
  if (!list) return;
  // Reload before the jump, so that the jump works on the current entries and is not undone by the
  // reload.
  list->ReloadData();
  GameController* gc = GameController::instance.Get();
  ScrollTarget target = TargetFor(scrollToFirst, firstOpen, SectionSettings::LastLevel(),
                                  gc ? gc->currentLevelID : 1, numberOfCellsPerRow);
  list->JumpToIndex(target.row, target.alignment, target.alignment);
}

void ListLevel::OnClose() {
  if (engine::GameObject* c = container.Get()) c->SetActive(false);
}

void ListLevel::OnClickBackToMainMenu() {
  UIController* ui = UIController::instance.Get();
  if (!ui) return;
  // The callback holds a handle and tests it, since the screen may be gone by the time the
  // transition calls it.
  engine::Handle<ListLevel> self(this);
  ui->StartFadeScreen([self] {
    if (UIController* u = UIController::instance.Get()) u->BackToMain();
    if (SoundManager* sm = SoundManager::instance.Get())
      sm->PlayBackgroundSound(sm->listMusicMainMenu);
    if (self) self->OnClose();
  });
}

void ListLevel::OnBeginDrag() {
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayNextPageLevel();
}

int ListLevel::GetNumberOfCells(engine::ScrollList&) {
  return _data ? static_cast<int>(_data->size()) : 0;
}

float ListLevel::GetCellViewSize(engine::ScrollList&, int) { return CellViewSize; }

engine::GameObject* ListLevel::GetCellView(engine::ScrollList& list, int dataIndex, int) {
  if (!_data || dataIndex < 0 || dataIndex >= static_cast<int>(_data->size())) return nullptr;
  // The type of the entry picks the template: a RowData gets a row view, anything else falls
  // through to the footer.
  if (dynamic_cast<const RowData*>((*_data)[dataIndex].get())) {
    LevelRowCellView* prefab = rowCellViewPrefab.Get();
    engine::GameObject* view = list.GetView(prefab ? prefab->gameObject() : nullptr);
    if (!view) return nullptr;
    int n = numberOfCellsPerRow;
    // These names count cells from 0, unlike the levels: row 2 is "Cell 6 to 8" but shows levels 7
    // to 9.
    view->name =
        "Cell " + std::to_string(dataIndex * n) + " to " + std::to_string(dataIndex * n + n - 1);
    if (auto* row = view->GetComponent<LevelRowCellView>()) row->SetData(_data, dataIndex);
    return view;
  }
  engine::GameObject* view = list.GetView(footerCellViewPrefab.Get());
  if (view) view->name = FooterName;
  return view;
}

bool ListLevel::ScrollLevelIntoView(int level) {
  engine::ScrollList* list = scroller.Get();
  engine::GameObject* c = container.Get();
  if (!list || !c || !c->activeInHierarchy()) return false;
  if (level < 1 || level > SectionSettings::TotalLevel) return false;
  int row = (level - 1) / std::max(1, numberOfCellsPerRow);
  // Catches a list that has not been given its entries yet.
  if (row >= list->numberOfCells()) return false;
  float start = list->EntryStart(row), end = start + CellViewSize;
  float from = list->scrollPosition(), to = from + list->viewportSize();
  // Jumps only if the row is cut off at either edge; a row already in full view leaves the scroll
  // position alone.
  if (start < from || end > to) list->JumpToIndex(row, 0.5f, 0.5f);
  return true;
}

void ListLevel::RevealTapTarget(const std::string& path) {
  static const std::string prefix = "ListLevel/Level ";
  if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return;
  int level = 0;
  const char* first = path.data() + prefix.size();
  const char* end = path.data() + path.size();
  auto [at, ec] = std::from_chars(first, end, level);
  // The rest of the path must be one whole number that fits an int: "ListLevel/Level 12" gives 12,
  // while "ListLevel/Level 12a" is dropped. ScrollLevelIntoView rejects numbers outside the level
  // range.
  if (ec != std::errc() || at != end) return;
  UIController* ui = UIController::instance.Get();
  if (ListLevel* list = ui ? ui->listLevel.Get() : nullptr) list->ScrollLevelIntoView(level);
}

ZEN_REGISTER(ListLevel, engine::Component) {
  type.Field("container", &ListLevel::container);
  type.Field("scroller", &ListLevel::scroller);
  type.Field("rowCellViewPrefab", &ListLevel::rowCellViewPrefab);
  type.Field("footerCellViewPrefab", &ListLevel::footerCellViewPrefab);
  type.Field("numberOfCellsPerRow", &ListLevel::numberOfCellsPerRow);
  engine::RegisterHandler<ListLevel>("OnClose", &ListLevel::OnClose);
  engine::RegisterHandler<ListLevel>("OnClickBackToMainMenu", &ListLevel::OnClickBackToMainMenu);
  engine::RegisterHandler<ListLevel>("OnBeginDrag", &ListLevel::OnBeginDrag);
}
