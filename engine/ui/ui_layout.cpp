/*
 * Turns a canvas hierarchy into a flat list of placed elements and answers geometry questions
 * about them. Collect starts with the root canvas, scaled to the screen, and CollectChildren
 * descends depth-first, combining each parent's transform, alpha, interaction flags and clip with
 * the child's own. Parents therefore have to be finished before their children. Place holds the
 * anchor arithmetic, which LocalRect reuses to find a single rectangle without building the list.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void UIElement::ScreenCorners(Vec2 out[4]) const {
  out[0] = ScreenPoint({rect.x, rect.y});
  out[1] = ScreenPoint({rect.x + rect.width, rect.y});
  out[2] = ScreenPoint({rect.x + rect.width, rect.y + rect.height});
  out[3] = ScreenPoint({rect.x, rect.y + rect.height});
}

// A rotated element has slanted edges, so the box is taken over all four corners.
Rect UIElement::ScreenBounds() const {
  Vec2 c[4];
  ScreenCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 UIElement::ScreenCentre() const {
  return ScreenPoint({rect.x + rect.width / 2, rect.y + rect.height / 2});
}

// The determinant is the factor by which the transform scales areas; its absolute value keeps
// mirrored elements positive.
float UIElement::ScreenArea() const {
  return std::fabs(toScreen.a * toScreen.d - toScreen.b * toScreen.c) * rect.width * rect.height;
}

bool UIElement::Contains(Vec2 p) const {
  // A collapsed transform has no inverse, so this test has to come before Inverse().
  if (ScreenArea() <= 0) return false;
  if (clipped && !clip.Contains(p)) return false;
  Vec2 local = toScreen.Inverse().Apply(Vec3(p)).xy();
  return rect.Contains(local);
}

namespace ui_layout {
namespace {

bool HasCanvas(const GameObject& o) { return o.GetComponent<Canvas>() != nullptr; }

struct Placement {
  Rect rect;
  Affine local;
};

/// Places `o` inside its parent's rectangle `parent` (parent's element space).
Placement Place(const Rect& parent, const GameObject& o) {
  // Without a UIRect these defaults stretch the object over its whole parent, so a plain grouping
  // object passes the parent's size on.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position, sizeDelta;
  if (const UIRect* r = o.GetComponent<UIRect>()) {
    anchorMin = r->anchorMin;
    anchorMax = r->anchorMax;
    pivot = r->pivot;
    position = r->anchoredPosition;
    sizeDelta = r->sizeDelta;
  }
  // The anchors span lo to hi, and sizeDelta is added to that span. In a parent 800 wide, anchors
  // 0 and 1 with a sizeDelta of -20 give 780; anchors both at 0.5 with 100 give 100. Negative
  // results stop at 0.
  Vec2 lo{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
  Vec2 hi{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
  Vec2 size{std::max(0.f, hi.x - lo.x + sizeDelta.x), std::max(0.f, hi.y - lo.y + sizeDelta.y)};
  const Transform* t = o.transform();
  Vec3 offset = t->localPosition();
  Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + position.x + offset.x,
          lo.y + (hi.y - lo.y) * pivot.y + position.y + offset.y};
  Placement p;
  // The origin is the pivot, so rotation and scale act about it: a 100 x 100 element with pivot
  // 0.5 gets {-50, -50, 100, 100}.
  p.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // y points down here, so a negative angle turns counter-clockwise on screen.
  p.local = Affine::Trs(Vec3(at), -t->localRotation(), t->localScale());
  return p;
}

void ApplyGroupAndMask(const GameObject& o, UIElement& e, bool& masks) {
  // Multiplies into values already inherited from the parent, so a group can only restrict
  // further, never restore what an outer group took away.
  if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
    e.alpha *= std::clamp(g->alpha, 0.f, 1.f);
    e.interactable = e.interactable && g->interactable;
    e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
  }
  // A scroll list always clips its views.
  const UIMask* m = o.GetComponent<UIMask>();
  masks = (m && m->enabled()) || o.GetComponent<ScrollList>();
}

void CollectChildren(const GameObject& o, int index, bool masks, std::vector<UIElement>& out) {
  for (auto& ch : o.children()) {
    GameObject& c = *ch;
    if (!c.activeSelf() || c.isDestroying()) continue;
    // Looked up again for each child, because push_back and the recursion below can reallocate
    // `out` and leave an older reference dangling. The index stays valid.
    const UIElement& parent = out[index];
    Placement p = Place(parent.rect, c);
    UIElement e;
    e.object = &c;
    e.parent = index;
    e.toScreen = parent.toScreen * p.local;
    e.rect = p.rect;
    e.alpha = parent.alpha;
    e.interactable = parent.interactable;
    e.blocksRaycasts = parent.blocksRaycasts;
    e.clipped = parent.clipped;
    e.clip = parent.clip;
    e.scale = parent.scale;
    // The mask applies to children, not to the masking element itself, and nested masks narrow the
    // clip. It uses the parent's upright bounds, so a rotated mask clips to its bounding box.
    if (masks) {
      Rect bounds = parent.ScreenBounds();
      e.clip = parent.clipped ? Intersect(parent.clip, bounds) : bounds;
      e.clipped = true;
    }
    bool childMasks = false;
    ApplyGroupAndMask(c, e, childMasks);
    out.push_back(e);
    CollectChildren(c, static_cast<int>(out.size()) - 1, childMasks, out);
  }
}

}  // namespace

bool IsRootCanvas(const GameObject& o) {
  const Canvas* c = o.GetComponent<Canvas>();
  if (!c || !c->enabled()) return false;
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (HasCanvas(*p)) return false;
  return true;
}

const GameObject* RootCanvasOf(const GameObject& o) {
  const GameObject* root = nullptr;
  // Keeps the topmost canvas. If that one is disabled the result is null, even when an enabled
  // canvas lies beneath it.
  for (const GameObject* p = &o; p; p = p->parent())
    if (HasCanvas(*p)) root = p;
  return root && IsRootCanvas(*root) ? root : nullptr;
}

float CanvasScale(const GameObject& canvas, Vec2 screen) {
  const CanvasScaler* s = canvas.GetComponent<CanvasScaler>();
  return s && s->enabled() ? s->ScaleFactor(screen) : 1.f;
}

Rect LocalRect(const GameObject& o, Vec2 screen) {
  if (IsRootCanvas(o)) {
    float s = CanvasScale(o, screen);
    return {0, 0, screen.x / s, screen.y / s};
  }
  // Climbs to the root canvas and places each level on the way back. Active state is not checked,
  // so inactive elements have a rectangle too.
  if (!o.parent() || !RootCanvasOf(o)) return {};
  return Place(LocalRect(*o.parent(), screen), o).rect;
}

void Collect(GameObject& canvas, Vec2 screen, std::vector<UIElement>& out) {
  if (!canvas.activeInHierarchy() || canvas.isDestroying()) return;
  UIElement root;
  root.object = &canvas;
  root.scale = CanvasScale(canvas, screen);
  root.toScreen.a = root.toScreen.d = root.scale;
  root.rect = {0, 0, screen.x / root.scale, screen.y / root.scale};
  bool masks = false;
  ApplyGroupAndMask(canvas, root, masks);
  out.push_back(root);
  CollectChildren(canvas, static_cast<int>(out.size()) - 1, masks, out);
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that merely share an edge count as apart.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace ui_layout
}  // namespace engine
