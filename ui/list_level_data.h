#pragma once
// Entries of the level list: one per row of level cells, then the footer.
#include <memory>
#include <vector>

/// An entry of the level list.
class Data {
 public:
  virtual ~Data() = default;
};

/// One row of level cells.
class RowData : public Data {
 public:
  explicit RowData(int id) : idRow(id) {}
  int idRow;  ///< 1 to 32
};

/// The last entry: the cross-promotion cell.
class FooterData : public Data {};

/// The entries in list order; shared so that a cell view may keep them.
using EntryList = std::vector<std::shared_ptr<Data>>;
