#pragma once
// Where every UI element is on screen: rectangles placed through the hierarchy from each
// root canvas down, with the group alpha, interaction and clipping they inherit.
#include <vector>

#include "engine/math/vec.h"
#include "engine/scene/transform.h"

namespace engine {

class GameObject;

/// One active element of a canvas tree as it stands now.
struct UIElement {
  GameObject* object = nullptr;  ///< valid until the scene changes
  int parent = -1;               ///< index of the parent element in the same list; -1 for a canvas
  /// Element space (reference pixels, origin at the pivot, y down) to screen pixels.
  Affine toScreen;
  Rect rect;                   ///< the element's rectangle in element space
  float alpha = 1;             ///< product of the enclosing groups' alpha
  bool interactable = true;    ///< every enclosing group allows interaction
  bool blocksRaycasts = true;  ///< every enclosing group lets the ray cast in
  bool clipped = false;
  Rect clip;        ///< screen pixels, when clipped
  float scale = 1;  ///< the canvas's screen pixels per reference pixel

  Vec2 ScreenPoint(Vec2 local) const { return toScreen.Apply(Vec3(local)).xy(); }
  /// Corners on screen: top-left, top-right, bottom-right, bottom-left.
  void ScreenCorners(Vec2 out[4]) const;
  Rect ScreenBounds() const;
  Vec2 ScreenCentre() const;
  /// Area on screen in square pixels (0 for a collapsed or zero-scaled element).
  float ScreenArea() const;
  /// False when a zero scale squashes the element to nothing on screen.
  bool Invertible() const { return toScreen.a * toScreen.d - toScreen.b * toScreen.c != 0; }
  /// The screen point lies on the element's rectangle and inside its clip.
  bool Contains(Vec2 screenPoint) const;
};

namespace ui_layout {

/// `o` carries an enabled canvas and nothing above it carries a canvas.
bool IsRootCanvas(const GameObject& o);
/// The root canvas object at or above `o`, or null outside a UI tree.
const GameObject* RootCanvasOf(const GameObject& o);
/// Screen pixels per reference pixel of a root canvas on a screen of `screen` pixels.
float CanvasScale(const GameObject& canvas, Vec2 screen);
/// The rectangle of `o` in its own space, reference pixels; empty outside a UI tree.
Rect LocalRect(const GameObject& o, Vec2 screen);
/// Appends the active elements of root canvas `canvas` (itself first) in drawing order:
/// parents before children, siblings in order.
void Collect(GameObject& canvas, Vec2 screen, std::vector<UIElement>& out);
/// The intersection of two rectangles (empty when apart).
Rect Intersect(Rect a, Rect b);

}  // namespace ui_layout
}  // namespace engine
