#pragma once
// Watches the primary pointer: bindable press, hold and release events, quick swipes in
// four directions, and the object under the finger. The level loop does not use it; scene
// objects bind to its events.
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_event.h"

class InputManager : public engine::Component {
  ZEN_COMPONENT(InputManager)
 public:
  float swipeThreshold = 10;   ///< screen pixels between two frames
  float timeThreshold = 0.3f;  ///< seconds after the press during which swipes count
  engine::UIEvent OnSwipeLeft, OnSwipeRight, OnSwipeUp, OnSwipeDown;
  engine::UIEvent OnMouseDown, OnMouseEnter, OnMouseUp;
  engine::Vec3 fingerDown;
  /// Times of the press and of the latest held frame, seconds of game time: the clock of
  /// the frames keeps headless runs repeatable.
  double fingerDownTime = 0;
  engine::Vec2 fingerUp;
  double fingerUpTime = 0;
  engine::Vec3 initialWorldFingerDown;
  engine::Vec3 runtimeWorldFingerDown;

  void Update() override;
  /// The pointer's world x, y with z = 80.
  engine::Vec3 MousePosToWorld() const;

  /// The first object under the finger (at the press, or at the latest held frame) that
  /// carries a T.
  template <class T>
  T* GetTouchObject(bool runtime) const {
    return GetTouchObject<T>(runtime ? runtimeWorldFingerDown : initialWorldFingerDown);
  }
  template <class T>
  T* GetTouchObject(engine::Vec3 worldPos) const {
    for (auto& hit : engine::PhysicsWorld::Of(*scene()).LineCastAll(
             worldPos.xy(), worldPos.xy(), engine::Layers::kDefaultRaycastMask))
      if (T* t = hit.collider->gameObject()->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  engine::Vec3 PointerWorld() const;
  void SwipeTest();
};
