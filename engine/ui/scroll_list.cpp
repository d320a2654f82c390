/*
 * ReloadData measures every entry through the data source and stores where each one starts.
 * RefreshVisible compares those starts with the scrolled window, recycles the views that left,
 * requests the missing ones and places them all. Drags and the fling in Update move the list
 * through ChangePosition, jumps through SetScrollPosition; both clamp the position and lead back
 * to RefreshVisible when it changes. The drag handlers set the velocity that Update goes on to use
 * and slow down once the drag has ended.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

ZEN_REGISTER(ScrollList, Component) {
  type.Field("horizontal", &ScrollList::horizontal);
  type.Field("spacing", &ScrollList::spacing);
  type.Field("paddingTop", &ScrollList::paddingTop);
  type.Field("paddingBottom", &ScrollList::paddingBottom);
  type.Field("paddingLeft", &ScrollList::paddingLeft);
  type.Field("paddingRight", &ScrollList::paddingRight);
  type.Field("inertia", &ScrollList::inertia);
  type.Field("decelerationRate", &ScrollList::decelerationRate);
}

// Entries already laid out stay as they are until ReloadData is called; null clears the source.
void ScrollList::SetDataSource(ScrollListDataSource* source) {
  auto* component = dynamic_cast<Component*>(source);
  if (source && !component) {
    log::Error("ScrollList: a data source must be a component");
    return;
  }
  source_ = Handle<Component>(component);
}

ScrollListDataSource* ScrollList::dataSource() const {
  return dynamic_cast<ScrollListDataSource*>(source_.Get());
}

GameObject* ScrollList::GetView(GameObject* templateView) {
  if (!templateView || !scene()) {
    log::Error("ScrollList: GetView needs a template view");
    return nullptr;
  }
  auto& pool = pools_[templateView->name];
  // Pooled handles may refer to views destroyed since; those are dropped until a usable one turns
  // up.
  while (!pool.empty()) {
    GameObject* view = pool.back().Get();
    pool.pop_back();
    if (view && !view->isDestroying()) {
      view->SetActive(true);
      return view;
    }
  }
  GameObject* view = scene()->Instantiate(templateView, transform(), false);
  made_.push_back({Handle<GameObject>(view), templateView->name});
  view->SetActive(true);
  return view;
}

void ScrollList::Recycle(GameObject* view) {
  if (!view) return;
  view->SetActive(false);
  // Only views made by GetView have a pool; one the data source got elsewhere is just deactivated.
  for (auto& m : made_)
    if (m.view == view) {
      pools_[m.templateName].emplace_back(view);
      return;
    }
}

float ScrollList::viewportSize() const {
  if (!gameObject()) return 0;
  Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  Rect r = ui_layout::LocalRect(*gameObject(), screen);
  return horizontal ? r.width : r.height;
}

float ScrollList::maxScrollPosition() const {
  return std::max(0.f, contentLength_ - viewportSize());
}

float ScrollList::EntryStart(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= numberOfCells()) return 0;
  return starts_[dataIndex];
}

GameObject* ScrollList::ActiveView(int dataIndex) const {
  for (auto& a : active_)
    if (a.index == dataIndex) return a.view.Get();
  return nullptr;
}

void ScrollList::ReloadData() {
  for (auto& a : active_) Recycle(a.view.Get());
  active_.clear();
  sizes_.clear();
  starts_.clear();
  ScrollListDataSource* source = dataSource();
  int count = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  float at = horizontal ? paddingLeft : paddingTop;
  // Spacing goes between entries, not after the last. With padding 10 at both ends, spacing 5 and
  // sizes 100 and 50, the starts are 10 and 115 and the content length is 175.
  for (int i = 0; i < count; ++i) {
    float size = std::max(0.f, source->GetCellViewSize(*this, i));
    starts_.push_back(at);
    sizes_.push_back(size);
    at += size + (i + 1 < count ? spacing : 0);
  }
  contentLength_ = at + (horizontal ? paddingRight : paddingBottom);
  velocity_ = 0;
  position_ = 0;
  lastViewport_ = viewportSize();
  RefreshVisible();
}

void ScrollList::JumpToIndex(int index, float scrollerOffset, float cellOffset) {
  if (sizes_.empty()) return;
  index = std::clamp(index, 0, numberOfCells() - 1);
  velocity_ = 0;
  // To centre an entry, pass 0.5 twice: with start 1000, size 100 and a viewport of 600 this gives
  // 1000 + 50 - 300 = 750.
  SetScrollPosition(starts_[index] + cellOffset * sizes_[index] - scrollerOffset * viewportSize());
}

void ScrollList::SetScrollPosition(float position) {
  position_ = std::clamp(position, 0.f, maxScrollPosition());
  RefreshVisible();
}

void ScrollList::RefreshVisible() {
  float from = position_, to = position_ + viewportSize();
  auto visible = [&](int i) { return starts_[i] < to && starts_[i] + sizes_[i] > from; };
  // Views that left go back to their pools first, so the newcomers can reuse them.
  std::erase_if(active_, [&](ActiveEntry& a) {
    bool keep = a.view && a.index < numberOfCells() && visible(a.index);
    if (!keep) Recycle(a.view.Get());
    return !keep;
  });
  ScrollListDataSource* source = dataSource();
  // The last entry starting at or before the window's edge, found by binary search, which needs
  // ascending starts. With starts 0, 110 and 220 and the edge at 150 it is entry 1; with the edge
  // still inside the leading padding it is -1, hence the max below.
  int first =
      static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), from) - starts_.begin()) -
      1;
  for (int i = std::max(0, first); source && i < numberOfCells() && starts_[i] < to; ++i) {
    if (!visible(i) || ActiveView(i)) continue;
    // An entry whose view comes back null is not recorded, so the next refresh asks for it again.
    if (GameObject* view = source->GetCellView(*this, i, i)) active_.push_back({i, view});
  }
  for (auto& a : active_)
    if (GameObject* view = a.view.Get()) Place(*view, a.index);
}

void ScrollList::Place(GameObject& view, int index) {
  UIRect* r = view.GetComponent<UIRect>();
  if (!r) r = view.AddComponent<UIRect>();
  float at = starts_[index] - position_;
  float size = sizes_[index];
  if (horizontal) {
    r->anchorMin = {0, 0};
    r->anchorMax = {0, 1};
    r->pivot = {0, 0.5f};
    r->sizeDelta = {size, -(paddingTop + paddingBottom)};
    r->anchoredPosition = {at, (paddingTop - paddingBottom) / 2};
  } else {
    // The view stretches across the list, and the padding becomes a size reduction plus a shift of
    // the centre. Left 20 and right 10 make it 30 narrower and move it 5 to the right.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0.5f, 0};
    r->sizeDelta = {-(paddingLeft + paddingRight), size};
    r->anchoredPosition = {(paddingLeft - paddingRight) / 2, at};
  }
}

// Unlike SetScrollPosition, this skips the refresh when the position stays the same. Update
// therefore calls the other one after a resize, when the visible range changes even if the
// position does not.
void ScrollList::ChangePosition(float position) {
  float clamped = std::clamp(position, 0.f, maxScrollPosition());
  if (clamped != position_) {
    position_ = clamped;
    RefreshVisible();
  }
}

void ScrollList::Update() {
  // A new screen size changes the viewport: place the views again.
  float viewport = viewportSize();
  if (viewport != lastViewport_) {
    lastViewport_ = viewport;
    SetScrollPosition(position_);
  }
  if (dragging_) {
    if (!movedThisFrame_) velocity_ = 0;  // held still: no fling from an old movement
    movedThisFrame_ = false;
    return;
  }
  float dt = scene()->clock.deltaTime;
  if (velocity_ == 0 || dt <= 0) return;
  // Raising the rate to the frame time makes the slowdown independent of the frame rate: at 0.135,
  // a speed of 1000 is 135 after one second.
  velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
  float next = position_ + velocity_ * dt;
  float limit = maxScrollPosition();
  if (next <= 0 || next >= limit || std::fabs(velocity_) < 1) velocity_ = 0;
  ChangePosition(next);
}

void ScrollList::OnDisable() {
  // A drag flag left set would make Update return early after the list is enabled again, until
  // another drag ended.
  dragging_ = false;
  velocity_ = 0;
}

void ScrollList::OnInitializeDrag(const UIPointerEvent&) { velocity_ = 0; }

void ScrollList::OnBeginDrag(const UIPointerEvent&) {
  dragging_ = true;
  velocity_ = 0;
}

void ScrollList::OnDrag(const UIPointerEvent& ev) {
  if (!dragging_ || !scene()) return;
  std::optional<UIElement> e = UISystem::Of(*scene()).ElementOf(*gameObject());
  if (!e || !e->Invertible()) return;
  Vec2 local = e->toScreen.Inverse().ApplyVector(ev.delta);
  float before = position_;
  // The content follows the finger: moving it up (or left) scrolls towards the end.
  ChangePosition(position_ - (horizontal ? local.x : local.y));
  float dt = scene()->clock.deltaTime;
  // Averaging with the previous speed smooths uneven frames: from rest, 10 pixels in 0.02 s is 500
  // per second and gives 250, the same again 375. The clamped movement counts, so pulling against
  // an end lowers the speed.
  if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * (position_ - before) / dt;
  movedThisFrame_ = true;
}

void ScrollList::OnEndDrag(const UIPointerEvent&) {
  dragging_ = false;
  if (!inertia) velocity_ = 0;
}

}  // namespace engine
