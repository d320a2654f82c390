#pragma once
// The orthographic camera: centred on its object's position, `orthographicSize` world units
// from the centre to the top edge, no rotation. Screen points are pixels of the camera's
// output (its target texture, else the screen), origin top-left, y down; world y is up.
#include <cstdint>
#include <memory>

#include "engine/math/vec.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class Texture;
class Scene;

class Camera final : public Component {
  ZEN_COMPONENT(Camera)

 public:
  float orthographicSize = 5;  ///< half the view height, world units
  Color backgroundColor = Color::Black();
  uint32_t cullingMask = 0xffffffffu;  ///< one bit per object layer drawn

  /// The first active camera tagged "MainCamera", else the first active camera, else null.
  static Camera* main();
  static Camera* main(Scene& scene);

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;         ///< width / height
  float pixelsPerUnit() const;  ///< output pixels per world unit

  /// A screen pixel (x, y) with z = the distance in front of the camera, to world space
  /// (z = the camera's z + that distance).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// A world point to screen pixels; z = its distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// World to pixels for an output of the given size.
  Affine WorldToScreen(int width, int height) const;
  /// The visible world rectangle (x, y = lower-left corner).
  Rect ViewRect() const;

  /// Renders into this texture from now on (null: back to the screen). The camera only
  /// draws into it when rendered explicitly (Render), never by the frame's Render.
  void SetTargetTexture(std::shared_ptr<Texture> target) { target_ = std::move(target); }
  const std::shared_ptr<Texture>& targetTexture() const { return target_; }

  /// Draws this camera's view once, now, with the current renderer, into its target
  /// texture or (without one) onto the screen. False when there is no renderer.
  bool Render();

 private:
  std::shared_ptr<Texture> target_;
};

}  // namespace engine
