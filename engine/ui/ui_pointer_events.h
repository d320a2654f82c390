#pragma once
// Pointer events of a UI element that scene data binds to game handlers.
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

/// Bindable pointer events of a UI element (the element needs a raycast target below or on
/// it). It only takes part in drags when one of its drag events has a binding or listener.
class UIPointerEvents : public Component, public UIPressHandler, public UIDragHandler {
  ZEN_COMPONENT(UIPointerEvents)
 public:
  UIEvent onDown;
  UIEvent onUp;
  UIEvent onBeginDrag;
  UIEvent onDrag;
  UIEvent onEndDrag;

  bool WantsDrag() const override;
  void OnPointerDown(const UIPointerEvent&) override { onDown.Invoke(); }
  void OnPointerUp(const UIPointerEvent&) override { onUp.Invoke(); }
  void OnBeginDrag(const UIPointerEvent&) override { onBeginDrag.Invoke(); }
  void OnDrag(const UIPointerEvent&) override { onDrag.Invoke(); }
  void OnEndDrag(const UIPointerEvent&) override { onEndDrag.Invoke(); }
};

}  // namespace engine
