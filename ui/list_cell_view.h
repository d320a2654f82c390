#pragma once
// The base of every view the level list shows for an entry: it keeps the entries and the
// index of its entry, handed over when the list makes the view ready.
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "ui/list_level_data.h"

class ListCellView : public engine::Component {
 public:
  /// Called by the list when the view is made ready for entry `startingIndex`.
  virtual void SetData(std::shared_ptr<const EntryList> data, int startingIndex) {
    data_ = std::move(data);
    startingIndex_ = startingIndex;
  }
  const EntryList* data() const { return data_.get(); }
  int startingIndex() const { return startingIndex_; }

 private:
  std::shared_ptr<const EntryList> data_;
  int startingIndex_ = 0;
};
