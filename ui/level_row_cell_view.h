#pragma once
// One row of the level list: its level cells, left to right.
#include <vector>

#include "ui/level_cell_view.h"
#include "ui/list_cell_view.h"

class LevelRowCellView : public ListCellView {
  ZEN_COMPONENT(LevelRowCellView)
 public:
  std::vector<engine::Handle<LevelCellView>> rowCellViews;

  /// Row `startingIndex` (0-based) shows the levels startingIndex x cells + 1 onwards.
  void SetData(std::shared_ptr<const EntryList> data, int startingIndex) override;
};
