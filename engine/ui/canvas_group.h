#pragma once
// Settings for a whole UI subtree: the group's alpha and interaction, and clipping.
#include "engine/scene/component.h"
#include "engine/scene/type_registry_fwd.h"

namespace engine {

class CanvasGroup : public Component {
  ZEN_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;             ///< multiplies the alpha of every image and text below, in [0, 1]
  bool interactable = true;    ///< false: buttons below do not respond
  bool blocksRaycasts = true;  ///< false: nothing below is hit by the UI ray cast
};

/// Clips the drawing and the ray cast of everything below to this element's screen bounds.
class UIMask : public Component {
  ZEN_COMPONENT(UIMask)
};

}  // namespace engine
