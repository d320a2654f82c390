// Pointer delivery: the real pointer each frame and scripted taps, through the same steps.
#include "engine/log/log.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_pointer_events.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

/// The nearest object from `from` up to its root canvas with an active handler H.
template <class H, class Accept>
GameObject* FindReceiver(GameObject* from, Accept accept) {
  // Climbs from the hit object, so a picture without a handler passes the pointer on to its
  // parent. Press and drag are looked up separately and may end at different objects.
  for (GameObject* o = from; o; o = o->parent()) {
    for (auto& c : o->components())
      if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled() && accept(*h)) return o;
    // Tested after the components, so handlers on the root canvas itself still get their turn.
    if (ui_layout::IsRootCanvas(*o)) break;
  }
  return nullptr;
}

GameObject* PressReceiver(GameObject* from) {
  return FindReceiver<UIPressHandler>(from, [](const UIPressHandler&) { return true; });
}

GameObject* DragReceiver(GameObject* from) {
  return FindReceiver<UIDragHandler>(from, [](const UIDragHandler& h) { return h.WantsDrag(); });
}

/// Calls `fn` on every active handler H of `target`; handlers may change the scene meanwhile.
template <class H, class F>
void Deliver(GameObject* target, F fn) {
  if (!target) return;
  // Handles are gathered before the first call because a handler may add or remove components
  // while the list is being walked. Each is checked again just before its call, so one destroyed
  // or disabled by an earlier handler is skipped.
  std::vector<Handle<Component>> receivers;
  for (auto& c : target->components())
    if (dynamic_cast<H*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.Get();
    if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  }
}

}  // namespace

void UISystem::ProcessPointer(const PointerState& pointer) {
  // A press and release within one frame both arrive, in that order.
  if (pointer.down) {
    if (pointer_.pressed) Release(pointer_, pointer.position);  // the release was missed
    Press(pointer_, pointer.position);
  } else if (pointer.held) {
    Move(pointer_, pointer.position);
  }
  if (pointer.up) Release(pointer_, pointer.position);
}

void UISystem::Press(Track& track, Vec2 position) {
  track = Track{};
  track.pressed = true;
  track.pressPosition = track.lastPosition = position;
  std::vector<UIHit> hits = Raycast(position);
  if (hits.empty()) return;
  // Only the topmost hit is considered: if nothing from it up to its root canvas handles the
  // press, elements behind it do not get it either.
  GameObject* top = hits[0].object.Get();
  GameObject* press = PressReceiver(top);
  GameObject* drag = DragReceiver(top);
  track.pressTarget = press;
  track.dragTarget = drag;
  track.eligibleForClick = press != nullptr;
  UIPointerEvent ev{position, position, {}};
  Deliver<UIDragHandler>(drag, [&](UIDragHandler& h) { h.OnInitializeDrag(ev); });
  Deliver<UIPressHandler>(press, [&](UIPressHandler& h) { h.OnPointerDown(ev); });
}

void UISystem::Move(Track& track, Vec2 position) {
  if (!track.pressed) return;
  // The delta is measured from the previous position, so it has to be computed before lastPosition
  // is overwritten.
  UIPointerEvent ev{position, track.pressPosition, position - track.lastPosition};
  track.lastPosition = position;
  GameObject* drag = track.dragTarget.Get();
  // Without a drag receiver the press stays eligible for a click however far the pointer travels.
  if (!drag) return;
  // With a threshold of 10, a press at x 100 that moves to 106 and then 112 begins dragging at the
  // second move, with a delta of 6. From then on the press can no longer become a click.
  if (!track.dragging && Vec2::Distance(position, track.pressPosition) >= dragThreshold) {
    track.dragging = true;
    track.eligibleForClick = false;
    Deliver<UIDragHandler>(drag, [&](UIDragHandler& h) {
      if (h.WantsDrag()) h.OnBeginDrag(ev);
    });
  }
  // The move that begins a drag also sends the first OnDrag. The target is fetched again because
  // OnBeginDrag may have destroyed it.
  if (track.dragging && (ev.delta.x != 0 || ev.delta.y != 0))
    Deliver<UIDragHandler>(track.dragTarget.Get(), [&](UIDragHandler& h) {
      if (h.WantsDrag()) h.OnDrag(ev);
    });
}

void UISystem::Release(Track& track, Vec2 position) {
  if (!track.pressed) return;
  // Counts the last stretch of travel, which can still start a drag and so cancel the click.
  Move(track, position);
  // The track is cleared before the handlers run, so they find no press in progress; the rest
  // works on the copy.
  Track done = track;
  track = Track{};
  UIPointerEvent ev{position, done.pressPosition, {}};
  Deliver<UIPressHandler>(done.pressTarget.Get(), [&](UIPressHandler& h) { h.OnPointerUp(ev); });
  // A click needs the release over the same receiver (the up handlers may have removed it).
  GameObject* press = done.pressTarget.Get();
  if (done.eligibleForClick && press) {
    std::vector<UIHit> hits = Raycast(position);
    // Cast afresh, since the up handlers may have moved or covered the receiver.
    if (!hits.empty() && PressReceiver(hits[0].object.Get()) == press)
      Deliver<UIPressHandler>(press, [&](UIPressHandler& h) { h.OnPointerClick(ev); });
  }
  if (done.dragging)
    Deliver<UIDragHandler>(done.dragTarget.Get(), [&](UIDragHandler& h) {
      if (h.WantsDrag()) h.OnEndDrag(ev);
    });
}

std::string UISystem::TapBlocker(const GameObject& o, Vec2& centre) const {
  // Returns the first reason a tap would fail, or an empty string. `centre` is set only once the
  // element is known to have an area.
  if (!o.activeInHierarchy()) return "is not on screen (inactive)";
  std::optional<UIElement> e = ElementOf(o);
  if (!e) return "is not on screen (not under an active canvas)";
  if (e->ScreenArea() <= 0) return "is not on screen (no area)";
  centre = e->ScreenCentre();
  Vec2 screen = screenSize();
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y ||
      (e->clipped && !e->clip.Contains(centre)))
    return "is not on screen (outside the visible area)";
  const UIButton* button = o.GetComponent<UIButton>();
  // A button answers for itself; other elements go by their enclosing groups.
  if (button ? !button->IsInteractable() : !e->interactable) return "is not interactable";
  if (!button && !o.GetComponent<UIPointerEvents>()) return "is not a button";
  std::vector<UIHit> hits = Raycast(centre);
  if (hits.empty()) return "has nothing that takes the pointer at its centre";
  GameObject* top = hits[0].object.Get();
  // Compares receivers rather than hit objects, so a child picture in front of `o` does not count
  // as covering it.
  if (PressReceiver(top) != &o) return "is covered by \"" + top->name + "\"";
  return "";
}

bool UISystem::CanTap(const std::string& path) const {
  GameObject* o = FindByPath(path);
  Vec2 centre;
  return o && TapBlocker(*o, centre).empty();
}

bool UISystem::Tap(const std::string& path) {
  GameObject* o = FindByPath(path);
  Vec2 centre;
  std::string blocker = o ? TapBlocker(*o, centre) : "no UI element has this name";
  if (!blocker.empty()) {
    log::Error("Tap " + path + ": " + blocker);
    return false;
  }
  // A track of its own, so a tap does not disturb a press of the real pointer.
  Track tap;
  Press(tap, centre);
  Release(tap, centre);
  // True means the press and release were sent; a down or up handler may still have prevented the
  // click.
  return true;
}

}  // namespace engine
