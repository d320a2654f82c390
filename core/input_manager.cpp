/*
 * Turns the pointer state of a frame into bindable events and finds swipes by comparing positions
 * between frames. Update handles one phase per frame, with press before hold and hold before
 * release. The press must come first, because it sets the reference point and the start time that
 * SwipeTest works from.
 */
#include "core/input_manager.h"

#include <cmath>

#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

engine::Vec3 InputManager::PointerWorld() const {
  engine::Camera* cam = engine::Camera::main();
  engine::Vec2 p = engine::Input::mousePosition();
  // Without a main camera the raw screen pixels stand in for the world position.
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : engine::Vec3{p.x, p.y, 0};
}

engine::Vec3 InputManager::MousePosToWorld() const {
  engine::Vec3 w = PointerWorld();
  return {w.x, w.y, 80};
}

void InputManager::Update() {
  const engine::PointerState& p = engine::Input::Pointer();
  double now = scene()->clock.time;
  if (p.down) {
    initialWorldFingerDown = PointerWorld();
    fingerDown = {p.position.x, p.position.y, 0};
    // fingerUp is the reference point of the swipe test, so the first held frame measures its
    // movement from the press.
    fingerUp = p.position;
    fingerDownTime = now;
    OnMouseDown.Invoke();
  } else if (p.held) {
    runtimeWorldFingerDown = PointerWorld();
    fingerDown = {p.position.x, p.position.y, 0};
    fingerUpTime = now;
    OnMouseEnter.Invoke();
    SwipeTest();
  } else if (p.up) {
    OnMouseUp.Invoke();
  }
}

void InputManager::SwipeTest() {
  if (fingerUpTime - fingerDownTime > timeThreshold) return;
  float dx = fingerDown.x - fingerUp.x;
  // At a threshold of 10, a move from x = 100 to 115 gives dx = 15 and invokes OnSwipeRight. The
  // vertical test is independent, so one diagonal move can invoke two events.
  if (std::fabs(dx) > swipeThreshold) (dx > 0 ? OnSwipeRight : OnSwipeLeft).Invoke();
  // Screen y points down: a finger moving up the screen has a falling y.
  float dy = fingerDown.y - fingerUp.y;
  if (std::fabs(dy) > swipeThreshold) (dy < 0 ? OnSwipeUp : OnSwipeDown).Invoke();
  fingerUp = {fingerDown.x, fingerDown.y};
}

ZEN_REGISTER(InputManager, engine::Component) {
  type.Field("swipeThreshold", &InputManager::swipeThreshold);
  type.Field("timeThreshold", &InputManager::timeThreshold);
  type.Field("OnSwipeLeft", &InputManager::OnSwipeLeft);
  type.Field("OnSwipeRight", &InputManager::OnSwipeRight);
  type.Field("OnSwipeUp", &InputManager::OnSwipeUp);
  type.Field("OnSwipeDown", &InputManager::OnSwipeDown);
  type.Field("OnMouseDown", &InputManager::OnMouseDown);
  type.Field("OnMouseEnter", &InputManager::OnMouseEnter);
  type.Field("OnMouseUp", &InputManager::OnMouseUp);
}
