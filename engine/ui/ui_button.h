#pragma once
// A button: a press and release over it runs onClick while it is interactable.
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

class UIButton : public Component, public UIPressHandler {
  ZEN_COMPONENT(UIButton)
 public:
  bool interactable = true;
  UIEvent onClick;

  /// interactable, active and enabled, and allowed by every enclosing CanvasGroup.
  bool IsInteractable() const;

  void OnPointerClick(const UIPointerEvent&) override;
};

}  // namespace engine
