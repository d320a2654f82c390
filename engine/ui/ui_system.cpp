/*
 * Keeps the registered canvases and answers what is on screen, what lies under a point and which
 * object a path names. RootCanvases filters and sorts the canvases, Elements lays them out into
 * one back-to-front list, and Raycast, ElementOf and VisibleTexts read that list. It is rebuilt on
 * each call, so results follow the scene but repeated queries repeat the whole layout.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

bool InUiTree(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p->GetComponent<Canvas>()) return true;
  return false;
}

/// Depth-first over `list` and everything below it: the first object of that name that is
/// active in the hierarchy; the first inactive one goes to `inactive`.
GameObject* FindNamed(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name,
                      bool needUi, GameObject*& inactive) {
  for (auto& o : list) {
    if (o->name == name && !o->isDestroying() && (!needUi || InUiTree(*o))) {
      if (o->activeInHierarchy()) return o.get();
      // Only the first inactive match is kept, as a fallback; the search goes on, since an active
      // one may follow.
      if (!inactive) inactive = o.get();
    }
    if (GameObject* f = FindNamed(o->children(), name, needUi, inactive)) return f;
  }
  return nullptr;
}

bool IsRaycastTarget(const GameObject& o) {
  const UIImage* img = o.GetComponent<UIImage>();
  if (img && img->enabled() && img->raycastTarget) return true;
  const UIText* txt = o.GetComponent<UIText>();
  return txt && txt->enabled() && txt->raycastTarget;
}

bool IsBelow(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

/// Some part of the element lies on the screen and inside its clip.
bool OnScreen(const UIElement& e, Vec2 screen) {
  if (!e.Invertible()) return false;
  Rect view{0, 0, screen.x, screen.y};
  // Compares bounding boxes with the visible part of the screen; edges that just touch count as on
  // screen.
  if (e.clipped) view = ui_layout::Intersect(view, e.clip);
  if (view.width <= 0 || view.height <= 0) return false;
  Rect b = e.ScreenBounds();
  return b.x <= view.x + view.width && b.x + b.width >= view.x && b.y <= view.y + view.height &&
         b.y + b.height >= view.y;
}

}  // namespace

Vec2 UISystem::screenSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UISystem::AddCanvas(Canvas* canvas) {
  // Removing first keeps a canvas from being listed twice and moves a re-added one to the end.
  RemoveCanvas(canvas);
  canvases_.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
  // Handles whose canvas is gone are dropped along the way.
  std::erase_if(canvases_, [canvas](const Handle<Canvas>& h) { return !h || h == canvas; });
}

std::vector<GameObject*> UISystem::RootCanvases() const {
  std::vector<const Canvas*> list;
  for (auto& h : canvases_)
    if (const Canvas* c = h.Get();
        c && c->isActiveAndEnabled() && ui_layout::IsRootCanvas(*c->gameObject()))
      list.push_back(c);
  // The stable sort keeps canvases of equal sortingOrder in the order they were added.
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<GameObject*> out;
  for (const Canvas* c : list) out.push_back(c->gameObject());
  return out;
}

std::vector<UIElement> UISystem::Elements() const {
  std::vector<UIElement> out;
  Vec2 screen = screenSize();
  for (GameObject* c : RootCanvases()) ui_layout::Collect(*c, screen, out);
  return out;
}

std::optional<UIElement> UISystem::ElementOf(const GameObject& object) const {
  for (const UIElement& e : Elements())
    if (e.object == &object) return e;
  return std::nullopt;
}

std::vector<UIHit> UISystem::Raycast(Vec2 screenPoint) const {
  std::vector<UIHit> hits;
  std::vector<UIElement> elements = Elements();
  // Walks the list backwards, so the element drawn last comes first in the hits.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->blocksRaycasts && IsRaycastTarget(*it->object) && it->Contains(screenPoint))
      hits.push_back({Handle<GameObject>(it->object), screenPoint});
  return hits;
}

GameObject* UISystem::FindByPath(const std::string& path) const {
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    size_t slash = path.find('/', start);
    names.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
    // An empty path or a leading, trailing or doubled slash leaves an empty name, which matches
    // nothing.
    if (names.back().empty()) return nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  GameObject* at = nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    GameObject* inactive = nullptr;
    GameObject* found =
        FindNamed(i == 0 ? scene_.roots() : at->children(), names[i], i == 0, inactive);
    at = found ? found : inactive;
    if (!at) return nullptr;
  }
  return at;
}

std::vector<std::pair<std::string, std::string>> UISystem::VisibleTexts(
    const GameObject& screenRoot) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (!screenRoot.activeInHierarchy()) return out;
  Vec2 screen = screenSize();
  for (const UIElement& e : Elements()) {
    const UIText* t = e.object->GetComponent<UIText>();
    // Text faded out by its own colour or by its groups counts as invisible.
    if (!t || !t->enabled() || t->text.empty() || t->color.a * e.alpha <= 0) continue;
    if (!IsBelow(e.object, screenRoot) || !OnScreen(e, screen)) continue;
    // The label joins the root's name and the element's own, leaving out the levels between, so
    // two texts can share one.
    out.emplace_back(screenRoot.name + "/" + e.object->name, t->text);
  }
  return out;
}

}  // namespace engine
