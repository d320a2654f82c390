/*
 * Registers the placement fields and answers size and bounds queries by running the layout for the
 * current screen size. Nothing is cached, so a changed field shows in the next query.
 */
#include "engine/ui/ui_rect.h"

#include "engine/render/screen.h"
#include "engine/scene/scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace engine {

ZEN_REGISTER(UIRect, Component) {
  type.Field("anchorMin", &UIRect::anchorMin);
  type.Field("anchorMax", &UIRect::anchorMax);
  type.Field("pivot", &UIRect::pivot);
  type.Field("anchoredPosition", &UIRect::anchoredPosition);
  type.Field("sizeDelta", &UIRect::sizeDelta);
}

namespace {
Vec2 ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

Rect UIRect::rect() const {
  return gameObject() ? ui_layout::LocalRect(*gameObject(), ScreenSize()) : Rect{};
}

Vec2 UIRect::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

void UIRect::SetSize(Vec2 size) {
  Rect parent;
  if (gameObject() && gameObject()->parent())
    parent = ui_layout::LocalRect(*gameObject()->parent(), ScreenSize());
  // Reverses the layout's sizing, where size is anchor span plus sizeDelta: anchors 0 and 1 in a
  // parent 400 wide need -100 for a width of 300. Outside a UI tree the span is 0.
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width,
               size.y - (anchorMax.y - anchorMin.y) * parent.height};
}

Rect UIRect::ScreenBounds() const {
  if (!scene()) return {};
  std::optional<UIElement> e = UISystem::Of(*scene()).ElementOf(*gameObject());
  return e ? e->ScreenBounds() : Rect{};
}

}  // namespace engine
