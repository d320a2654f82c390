#pragma once
// Queues Box2D's contact callbacks and turns them, after the step, into one enter and one exit
// per pair of colliders (a collider may be many fixtures). Nothing reaches game code from inside
// Box2D: the queue holds collider ids, never pointers.
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

/// The id of the collider a fixture belongs to.
inline uint32_t ColliderIdOf(const b2Fixture* f) {
  return static_cast<uint32_t>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

/// A game-level event between two colliders, by id.
struct PairEvent {
  enum Kind { ContactEnter, TriggerEnter, TriggerExit };
  Kind kind = ContactEnter;
  uint32_t a = 0, b = 0;
  b2Vec2 normal{0, 0};  ///< contact normal from a towards b
  b2Vec2 points[2];
  int pointCount = 0;
};

class ContactTracker : public b2ContactListener {
 public:
  using Deliver = std::function<void(const PairEvent&)>;

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// While held (nested), contacts that end belong to a rebuild of the same pair (body type
  /// change, new fixtures): the exit waits two steps and is dropped if the pair touches again.
  void Hold() { ++holdDepth_; }
  void Release() { --holdDepth_; }
  /// Steps simulated so far (dates the queued events).
  void SetStepCount(long long steps) { steps_ = steps; }

  /// Collider `mover` passed through `other` within one step: an enter and an exit.
  void AddCrossing(uint32_t mover, uint32_t other);
  /// True while some fixtures of the two colliders touch, as of the last delivery.
  bool Touching(uint32_t a, uint32_t b) const;

  /// Delivers the queue in order, what handlers append included, then the held exits that are
  /// due.
  void DeliverAll(const Deliver& deliver);
  /// The collider is about to be deleted: its queued events and held exits are delivered now,
  /// while it can still be named.
  void DeliverFor(uint32_t id, const Deliver& deliver);
  /// The collider was switched off: its exits are no longer a rebuild and come with the next
  /// delivery.
  void ReleaseHeld(uint32_t id);

 private:
  struct Item {
    enum Kind : uint8_t { Begin, End, Exit, Crossing, Done };
    Kind kind = Done;
    bool sensor = false;
    bool rebuild = false;  // an End caused by a rebuild
    uint32_t a = 0, b = 0;
    long long step = 0;  // steps simulated when it was queued
    b2Vec2 normal{0, 0};
    b2Vec2 points[2];
    int pointCount = 0;
  };
  struct Held {
    uint64_t key;
    uint32_t a, b;
    bool sensor;
    long long until;  // delivered once this many steps are done
  };
  static uint64_t Key(uint32_t a, uint32_t b);
  Item FromContact(b2Contact* c, Item::Kind kind) const;
  void Process(const Item& item, const Deliver& deliver);
  /// Queues the exit of a pair whose rebuild exit was held back.
  void QueueHeldExit(const Held& h);
  void QueueDueExits();

  std::vector<Item> queue_;
  std::vector<Held> held_;
  std::unordered_map<uint64_t, int> touching_;  // fixture contacts per collider pair (lookup only)
  int holdDepth_ = 0;
  long long steps_ = 0;
};

/// Holds rebuild exits for its lifetime.
class HoldRebuildExits {
 public:
  explicit HoldRebuildExits(ContactTracker& t) : t_(t) { t_.Hold(); }
  ~HoldRebuildExits() { t_.Release(); }
  HoldRebuildExits(const HoldRebuildExits&) = delete;
  HoldRebuildExits& operator=(const HoldRebuildExits&) = delete;

 private:
  ContactTracker& t_;
};

}  // namespace engine
