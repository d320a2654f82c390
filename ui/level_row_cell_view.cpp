/*
 * Gives each cell of a row its level number, counting on from the row's index.
 */
#include "ui/level_row_cell_view.h"

void LevelRowCellView::SetData(std::shared_ptr<const EntryList> data, int startingIndex) {
  ListCellView::SetData(std::move(data), startingIndex);
  int cells = static_cast<int>(rowCellViews.size());
  // With 3 cells, row 2 shows levels 7, 8 and 9. An empty slot is skipped but still uses up its
  // number.
  for (int i = 0; i < cells; ++i)
    if (LevelCellView* cell = rowCellViews[i].Get())
      cell->SetData(this->data(), startingIndex * cells + i + 1);
}

ZEN_REGISTER(LevelRowCellView, engine::Component) {
  type.Field("rowCellViews", &LevelRowCellView::rowCellViews);
}
