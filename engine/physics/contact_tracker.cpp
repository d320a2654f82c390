/*
 * Contact callbacks are recorded as items stamped with the step count and replayed later, when a
 * count of fixture contacts per pair turns them into pair events. A pair enters when its count
 * rises from 0 to 1 and exits when it falls back to 0. Ends recorded during a hold move to a
 * separate list, where a new begin of the same pair cancels them or the step count releases them.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {
namespace {

/// A type change is reported back by Box2D during the second step after it (the first for new
/// fixtures), so a rebuild exit waits that long for its pair to touch again.
constexpr long long kRebuildGraceSteps = 2;

}  // namespace

uint64_t ContactTracker::Key(uint32_t a, uint32_t b) {
  // Sorting gives both orders of a pair one entry: (7, 3) and (3, 7) both put 3 in the high half
  // and 7 in the low half.
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

ContactTracker::Item ContactTracker::FromContact(b2Contact* c, Item::Kind kind) const {
  Item it;
  it.kind = kind;
  it.a = ColliderIdOf(c->GetFixtureA());
  it.b = ColliderIdOf(c->GetFixtureB());
  it.sensor = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
  it.step = steps_;
  return it;
}

void ContactTracker::BeginContact(b2Contact* c) {
  Item it = FromContact(c, Item::Begin);
  if (!it.sensor) {
    b2WorldManifold wm;
    // The manifold belongs to the live contact and may change before delivery, so the world-space
    // values are copied now.
    c->GetWorldManifold(&wm);
    it.normal = wm.normal;
    it.pointCount = c->GetManifold()->pointCount;
    for (int i = 0; i < it.pointCount; ++i) it.points[i] = wm.points[i];
  }
  queue_.push_back(it);
}

void ContactTracker::EndContact(b2Contact* c) {
  Item it = FromContact(c, Item::End);
  // Recorded here because the hold may be over by the time the item is processed.
  it.rebuild = holdDepth_ > 0;
  queue_.push_back(it);
}

void ContactTracker::AddCrossing(uint32_t mover, uint32_t other) {
  Item it;
  it.kind = Item::Crossing;
  it.sensor = true;
  it.a = mover;
  it.b = other;
  it.step = steps_;
  queue_.push_back(it);
}

bool ContactTracker::Touching(uint32_t a, uint32_t b) const {
  auto it = touching_.find(Key(a, b));
  return it != touching_.end() && it->second > 0;
}

void ContactTracker::Process(const Item& it, const Deliver& deliver) {
  const uint64_t key = Key(it.a, it.b);
  switch (it.kind) {
    case Item::Begin: {
      // Further fixture contacts of a touching pair only raise the count, so two contacts need two
      // ends before the pair exits.
      if (++touching_[key] != 1) return;
      auto h =
          std::find_if(held_.begin(), held_.end(), [&](const Held& x) { return x.key == key; });
      if (h != held_.end()) {
        bool same = h->sensor == it.sensor;
        Held old = *h;
        held_.erase(h);
        if (same) return;  // the pair never really parted
        // The pair changed between trigger and solid during the rebuild, so the old trigger exit
        // goes out before the new enter. Solid pairs have no exit event.
        if (old.sensor) deliver({PairEvent::TriggerExit, old.a, old.b, {0, 0}, {}, 0});
      }
      PairEvent e{it.sensor ? PairEvent::TriggerEnter : PairEvent::ContactEnter,
                  it.a,
                  it.b,
                  it.normal,
                  {it.points[0], it.points[1]},
                  it.pointCount};
      deliver(e);
      return;
    }
    case Item::End: {
      auto t = touching_.find(key);
      if (t == touching_.end()) return;
      if (--t->second > 0) return;
      touching_.erase(t);
      if (it.rebuild) {
        // Dated from the step of the end, not of its delivery: an end stamped 10 falls due once 12
        // steps are done.
        held_.push_back({key, it.a, it.b, it.sensor, it.step + kRebuildGraceSteps});
        return;
      }
      if (it.sensor) deliver({PairEvent::TriggerExit, it.a, it.b, {0, 0}, {}, 0});
      return;
    }
    case Item::Exit:
      if (it.sensor) deliver({PairEvent::TriggerExit, it.a, it.b, {0, 0}, {}, 0});
      return;
    case Item::Crossing:
      deliver({PairEvent::TriggerEnter, it.a, it.b, {0, 0}, {}, 0});
      deliver({PairEvent::TriggerExit, it.a, it.b, {0, 0}, {}, 0});
      return;
    case Item::Done:
      return;
  }
}

void ContactTracker::QueueHeldExit(const Held& h) {
  Item it;
  it.kind = Item::Exit;
  it.sensor = h.sensor;
  it.a = h.a;
  it.b = h.b;
  it.step = steps_;
  queue_.push_back(it);
}

void ContactTracker::QueueDueExits() {
  auto due = [&](const Held& h) { return h.until <= steps_; };
  for (const Held& h : held_)
    if (due(h)) QueueHeldExit(h);
  std::erase_if(held_, due);
}

void ContactTracker::DeliverAll(const Deliver& deliver) {
  // By index and by copy: handlers append to the queue (and may reallocate it).
  for (size_t i = 0;; ++i) {
    // Held exits are added only when the queue has run dry, so a begin still waiting in it can
    // cancel them first. The size is then compared again, because this call may have added items.
    if (i == queue_.size()) QueueDueExits();
    if (i == queue_.size()) break;
    Item it = queue_[i];
    // Marked before the handlers run, so a nested DeliverFor cannot deliver the same item twice.
    queue_[i].kind = Item::Done;
    Process(it, deliver);
  }
  queue_.clear();
}

void ContactTracker::DeliverFor(uint32_t id, const Deliver& deliver) {
  // Must come first: it puts the held exits into the queue that the loop below searches.
  ReleaseHeld(id);
  for (size_t i = 0; i < queue_.size(); ++i) {
    if (queue_[i].kind == Item::Done || (queue_[i].a != id && queue_[i].b != id)) continue;
    Item it = queue_[i];
    // Items are marked and not erased, because DeliverAll may be walking the same queue by index
    // further up the call stack.
    queue_[i].kind = Item::Done;
    Process(it, deliver);
  }
}

void ContactTracker::ReleaseHeld(uint32_t id) {
  // Ends still in the queue lose their rebuild mark, so Process sends their exits at once when it
  // would otherwise hold them.
  for (Item& it : queue_)
    if (it.kind == Item::End && (it.a == id || it.b == id)) it.rebuild = false;
  auto mine = [&](const Held& h) { return h.a == id || h.b == id; };
  for (const Held& h : held_)
    if (mine(h)) QueueHeldExit(h);
  std::erase_if(held_, mine);
}

}  // namespace engine
