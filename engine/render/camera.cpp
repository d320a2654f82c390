/*
 * Turns an orthographic view into numbers: which camera counts as the main one, how world units
 * map to output pixels, and which world rectangle is visible. Output size comes from the target
 * texture if one is set, else from the screen, and the scale follows from it on each call, so
 * nothing is cached. Both point conversions use the same matrix for x and y and work out depth
 * separately from the camera's z.
 */
#include "engine/render/camera.h"

#include "engine/log/log.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"

namespace engine {

Camera* Camera::main() {
  Scene* s = Scene::Current();
  return s ? main(*s) : nullptr;
}

Camera* Camera::main(Scene& scene) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  // The callback cannot end the walk, so after a tagged match it ignores the remaining components.
  scene.ForEachActiveComponent([&](Component& c) {
    if (tagged) return;
    auto* cam = dynamic_cast<Camera*>(&c);
    if (!cam) return;
    if (!first) first = cam;
    if (cam->gameObject()->CompareTag("MainCamera")) tagged = cam;
  });
  return tagged ? tagged : first;
}

int Camera::pixelWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::pixelHeight() const { return target_ ? target_->height() : Screen::height(); }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.f;
}

float Camera::pixelsPerUnit() const {
  return orthographicSize > 0 ? static_cast<float>(pixelHeight()) / (2 * orthographicSize) : 1.f;
}

// With size 5 and a 600 x 1000 output, ppu is 100. A camera at (2, 1) gets tx = 300 - 200 and ty =
// 500 + 100, so its own position lands on pixel (300, 500), the centre. The negative d turns y-up
// into y-down.
Affine Camera::WorldToScreen(int width, int height) const {
  float ppu = orthographicSize > 0 ? static_cast<float>(height) / (2 * orthographicSize) : 1.f;
  Vec3 c = transform()->position();
  Affine m;
  m.a = ppu;
  m.d = -ppu;
  m.tx = static_cast<float>(width) * 0.5f - c.x * ppu;
  m.ty = static_cast<float>(height) * 0.5f + c.y * ppu;
  m.tz = -c.z;
  return m;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Affine inv = WorldToScreen(pixelWidth(), pixelHeight()).Inverse();
  Vec3 w = inv.Apply({screen.x, screen.y, 0});
  return {w.x, w.y, transform()->position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 s = WorldToScreen(pixelWidth(), pixelHeight()).Apply(world);
  return {s.x, s.y, world.z - transform()->position().z};
}

Rect Camera::ViewRect() const {
  Vec3 c = transform()->position();
  float h = 2 * orthographicSize, w = h * aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

bool Camera::Render() {
  Renderer* r = Renderer::Current();
  if (!r || !scene()) {
    log::Error("Camera " + gameObject()->name + ": no renderer to render with");
    return false;
  }
  RenderSystem::Of(*scene()).RenderCamera(*r, *this);
  return true;
}

ZEN_REGISTER(Camera, Component) {
  type.Field("orthographicSize", &Camera::orthographicSize);
  type.Field("backgroundColor", &Camera::backgroundColor);
  type.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
