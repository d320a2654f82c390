#pragma once
// Draws a scene: the main camera's background, every active drawable in sorting order,
// then the overlay painters (UI).
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/overlay_painter.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {

class Camera;
class Drawable;
class Renderer;

class RenderSystem final : public SceneSystem {
 public:
  explicit RenderSystem(Scene& scene) : scene_(scene) {}
  static RenderSystem& Of(Scene& scene) { return scene.System<RenderSystem>(); }

  /// One frame onto the screen through the main camera, then the overlays. Without a
  /// camera only the overlays are painted, over black.
  void Render(Renderer& renderer);
  /// One view of `camera` into its target texture (or onto the screen), overlays included.
  void RenderCamera(Renderer& renderer, Camera& camera);

  /// Adds a painter; one that is a scene object or component is dropped by itself when
  /// destroyed, any other must be removed before it goes.
  void AddOverlay(OverlayPainter* painter);
  void RemoveOverlay(OverlayPainter* painter);

  /// The camera being drawn while Render or RenderCamera runs (overlays may ask), else null.
  Camera* renderingCamera() const;

  /// The drawables `camera` would draw, in drawing order.
  std::vector<Drawable*> DrawOrder(const Camera& camera);

 private:
  struct Overlay {
    OverlayPainter* painter;
    Handle<Object> owner;  // set when the painter is an Object
    bool tracked;
    long long added;
  };
  void DrawView(Renderer& renderer, Camera* camera, int width, int height);
  void PaintOverlays(Renderer& renderer);

  Scene& scene_;
  std::vector<Overlay> overlays_;
  long long overlaysAdded_ = 0;
  Handle<Camera> rendering_;
};

}  // namespace engine
