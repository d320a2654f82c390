/*
 * Exposes the pointer events to scene data and declines drags while the three drag events are
 * empty, so that the search for a drag receiver can continue to an ancestor.
 */
#include "engine/ui/ui_pointer_events.h"

#include "engine/scene/type_registry.h"

namespace engine {

ZEN_REGISTER(UIPointerEvents, Component) {
  type.Field("onDown", &UIPointerEvents::onDown);
  type.Field("onUp", &UIPointerEvents::onUp);
  type.Field("onBeginDrag", &UIPointerEvents::onBeginDrag);
  type.Field("onDrag", &UIPointerEvents::onDrag);
  type.Field("onEndDrag", &UIPointerEvents::onEndDrag);
}

bool UIPointerEvents::WantsDrag() const {
  return !onBeginDrag.empty() || !onDrag.empty() || !onEndDrag.empty();
}

}  // namespace engine
