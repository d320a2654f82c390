/*
 * A delivered click runs onClick only if the button itself and the groups around it allow it at
 * that moment.
 */
#include "engine/ui/ui_button.h"

#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"

namespace engine {

ZEN_REGISTER(UIButton, Component) {
  type.Field("interactable", &UIButton::interactable);
  type.Field("onClick", &UIButton::onClick);
}

bool UIButton::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group there counts too; a disabled group is
  // ignored.
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        g && g->enabled() && !g->interactable)
      return false;
  return true;
}

void UIButton::OnPointerClick(const UIPointerEvent&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace engine
