#pragma once
// Keeps a UI element over a point of the world: its anchors follow the screen position of
// `target`, so a touch area stays on a scene object whatever the screen's aspect or the
// object's own movement. The element keeps its size (sizeDelta) in reference pixels.
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class UIWorldAnchor : public Component {
  ZEN_COMPONENT(UIWorldAnchor)
 public:
  Handle<Transform> target;  ///< the world node the element sits on

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }
  /// Puts the anchors (and the pivot offset 0) at the target's screen fraction now.
  void Place();
};

}  // namespace engine
