/*
 * Converts the pointer's screen position to a world point every update; without a main camera the
 * object stays put.
 */
#include "level_blocks/follow_camera.h"

#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"

void followCamera::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::Vec2 p = engine::Input::mousePosition();
  transform()->SetPosition(cam->ScreenToWorldPoint({p.x, p.y, kDepth}));
}

ZEN_REGISTER(followCamera, engine::Component) {}
