#pragma once
// The UI of a scene: its canvases, the UI ray cast, pointer delivery to buttons, drag
// handlers and pointer events, scripted taps by name, and the drawing over the world.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/pointer.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Canvas;
class Renderer;

/// One element under a screen point, as the UI ray cast reports it.
struct UIHit {
  Handle<GameObject> object;  ///< the object with the hit image or text
  Vec2 position;              ///< the screen point cast at
};

class UISystem : public SceneSystem {
 public:
  explicit UISystem(Scene& scene) : scene_(scene) {}
  static UISystem& Of(Scene& scene) { return scene.System<UISystem>(); }

  /// Screen pixels a press must move before it becomes a drag.
  float dragThreshold = 10;

  /// The screen size the layout uses (the renderer's output size), pixels.
  Vec2 screenSize() const;

  /// Root canvases in drawing order: sortingOrder, then the order they were enabled.
  std::vector<GameObject*> RootCanvases() const;
  /// Every active element under an active root canvas, in drawing order.
  std::vector<UIElement> Elements() const;
  /// Where `object` is drawn now; empty when it is not an active element of a canvas.
  std::optional<UIElement> ElementOf(const GameObject& object) const;

  /// Every raycast-target image or text under the screen point, topmost first. Skips
  /// inactive objects, disabled graphics, raycastTarget false and groups that do not block
  /// ray casts.
  std::vector<UIHit> Raycast(Vec2 screenPoint) const;

  /// The frame's primary pointer (input phase): press, drag begin, drag, drag end and
  /// release go to the receivers under it. The game still reads the pointer itself.
  void ProcessPointer(const PointerState& pointer);

  /// "Screen/Button": the object named "Screen" in a UI tree, then below it the object
  /// named "Button" (more names go further down); active objects win over inactive ones.
  GameObject* FindByPath(const std::string& path) const;
  /// Presses and releases at the centre of the element `path` through the ray cast and
  /// the button path. When it is missing, not on screen, not interactable or covered,
  /// writes an error line and does nothing; returns whether it pressed.
  bool Tap(const std::string& path);
  /// Whether Tap(path) would press now (no error line either way).
  bool CanTap(const std::string& path) const;
  /// ("Screen/TextName", text) of every visible text below `screenRoot`, in drawing order;
  /// nothing when the screen is inactive.
  std::vector<std::pair<std::string, std::string>> VisibleTexts(const GameObject& screenRoot) const;

  /// Draws root canvas `canvas` over what the renderer's target holds, laid out for the
  /// target's size (each root canvas paints itself as an overlay of the render system).
  void PaintCanvas(Renderer& renderer, GameObject& canvas);

  // Canvas::OnEnable / OnDisable.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

 private:
  /// One press in progress (the real pointer, or a scripted tap).
  struct Track {
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Handle<GameObject> pressTarget;
    Handle<GameObject> dragTarget;
  };
  void Press(Track& track, Vec2 position);
  void Move(Track& track, Vec2 position);
  void Release(Track& track, Vec2 position);
  /// Why the element cannot be tapped now ("" when it can); `centre` gets its centre.
  std::string TapBlocker(const GameObject& object, Vec2& centre) const;

  Scene& scene_;
  std::vector<Handle<Canvas>> canvases_;  // enabled canvases, in enable order
  Track pointer_;
};

}  // namespace engine
