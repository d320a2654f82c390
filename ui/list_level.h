#pragma once
// The level-select screen: a recycling list of 32 rows of 3 level cells and a footer with
// the cross-promotion cell. It is the list's data source and chooses where the list opens.
#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/scroll_list.h"
#include "ui/level_row_cell_view.h"
#include "ui/list_level_data.h"

class ListLevel : public engine::Component, public engine::ScrollListDataSource {
  ZEN_COMPONENT(ListLevel)
 public:
  /// Size of every entry along the list, reference pixels.
  static constexpr float CellViewSize = 275;
  /// Name of the footer's view.
  static constexpr const char* FooterName = "[Cross Ads]";

  /// Where OnOpen puts the list: entry `row` at fraction `alignment` of the view.
  struct ScrollTarget {
    int row = 0;
    float alignment = 0.5f;
  };

  engine::Handle<engine::GameObject> container;  ///< root of the screen
  std::shared_ptr<const EntryList> _data;        ///< 32 rows, then the footer
  engine::Handle<engine::ScrollList> scroller;
  engine::Handle<LevelRowCellView> rowCellViewPrefab;       ///< template of a row
  engine::Handle<engine::GameObject> footerCellViewPrefab;  ///< template of the footer
  int numberOfCellsPerRow = 3;

  /// Becomes the list's data source and builds the entries (once, also when OnOpen comes
  /// first).
  void Start() override;
  void LoadData();

  /// Shows the screen, shows every cell with the stored progress and scrolls to the row
  /// that matters: the frontier's (firstOpen), the first (scrollToFirst) or the current
  /// level's.
  void OnOpen(bool scrollToFirst, bool firstOpen);
  void OnClose();
  /// Back button: through the screen transition to the main menu.
  void OnClickBackToMainMenu();
  /// A drag on the list began: the page-turn sound.
  void OnBeginDrag();

  int GetNumberOfCells(engine::ScrollList& list) override;
  float GetCellViewSize(engine::ScrollList& list, int dataIndex) override;
  engine::GameObject* GetCellView(engine::ScrollList& list, int dataIndex, int cellIndex) override;

  /// The row and alignment OnOpen jumps to; `frontier` is the stored LastLevel.
  static ScrollTarget TargetFor(bool scrollToFirst, bool firstOpen, int frontier,
                                int currentLevelID, int cellsPerRow);
  /// Scrolls the row of `level` fully into view when it is not; false when the screen is
  /// hidden or there is no such level.
  bool ScrollLevelIntoView(int level);
  /// For a scripted tap of "ListLevel/Level N": brings that cell into view on the open
  /// level list, so that the tap reaches it. Any other path changes nothing.
  static void RevealTapTarget(const std::string& path);

 private:
  void EnsureLoaded();
  bool loaded_ = false;
};
