#pragma once
// A recycling scroll list: entries laid out along one axis, views only for the entries in
// sight, taken from per-template pools and given back as they scroll out of sight.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class GameObject;
class ScrollList;

/// What a scroll list asks its data source (a component of the game).
class ScrollListDataSource {
 public:
  virtual ~ScrollListDataSource() = default;
  virtual int GetNumberOfCells(ScrollList& list) = 0;
  /// Size of entry `dataIndex` along the scroll axis, reference pixels.
  virtual float GetCellViewSize(ScrollList& list, int dataIndex) = 0;
  /// The view of entry `dataIndex`, made ready for that entry: usually list.GetView(template)
  /// with the entry's data set on it. The list does not loop, so cellIndex == dataIndex.
  virtual GameObject* GetCellView(ScrollList& list, int dataIndex, int cellIndex) = 0;
};

/// Sits on the viewport element, which clips the views; the views are its children, placed
/// by the list across the whole width (height, when horizontal) minus the padding. The
/// templates are kept inactive somewhere in the scene. Drag and fling move the list,
/// clamped at both ends.
class ScrollList : public Component, public UIDragHandler {
  ZEN_COMPONENT(ScrollList)
 public:
  bool horizontal = false;  ///< false: entries top to bottom; true: left to right
  float spacing = 0;        ///< reference pixels between two entries
  float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
  bool inertia = true;              ///< keep moving after a drag
  float decelerationRate = 0.135f;  ///< fraction of the fling speed left after one second

  /// `source` must be a component; the list forgets it when it is destroyed.
  void SetDataSource(ScrollListDataSource* source);
  ScrollListDataSource* dataSource() const;

  /// A view made from `templateView`: a pooled one of the same template name when there is
  /// one, else a new copy. It comes back active, as a child of the list.
  GameObject* GetView(GameObject* templateView);

  /// Asks the data source for every entry again and goes back to the start.
  void ReloadData();
  /// Puts the point at fraction `cellOffset` of entry `index` at fraction `scrollerOffset`
  /// of the viewport, at once. Entry positions include the spacing before them; the result
  /// is clamped to the list's ends.
  void JumpToIndex(int index, float scrollerOffset, float cellOffset);

  /// Distance scrolled from the start, reference pixels, in [0, maxScrollPosition()].
  float scrollPosition() const { return position_; }
  void SetScrollPosition(float position);
  float maxScrollPosition() const;
  /// Length of the viewport along the scroll axis, reference pixels.
  float viewportSize() const;
  /// Length of every entry with spacing and padding, reference pixels.
  float contentSize() const { return contentLength_; }
  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  /// Where entry `dataIndex` starts, from the start of the content.
  float EntryStart(int dataIndex) const;
  /// The view showing entry `dataIndex`, or null when it is out of sight.
  GameObject* ActiveView(int dataIndex) const;
  /// Fling speed, reference pixels per second (positive towards the end).
  float velocity() const { return velocity_; }

  void Update() override;
  void OnDisable() override;
  void OnInitializeDrag(const UIPointerEvent&) override;
  void OnBeginDrag(const UIPointerEvent&) override;
  void OnDrag(const UIPointerEvent& ev) override;
  void OnEndDrag(const UIPointerEvent&) override;

 private:
  struct ActiveEntry {
    int index;
    Handle<GameObject> view;
  };
  struct MadeView {
    Handle<GameObject> view;
    std::string templateName;
  };
  void RefreshVisible();
  void Recycle(GameObject* view);
  void Place(GameObject& view, int index);
  void ChangePosition(float position);

  Handle<Component> source_;
  std::vector<float> sizes_, starts_;
  float contentLength_ = 0;
  float position_ = 0;
  float velocity_ = 0;
  float lastViewport_ = -1;
  bool dragging_ = false;
  bool movedThisFrame_ = false;
  std::vector<ActiveEntry> active_;
  std::vector<MadeView> made_;
  std::map<std::string, std::vector<Handle<GameObject>>> pools_;
};

}  // namespace engine
