#pragma once
// Keeps its object under the finger, 10 units in front of the main camera.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class followCamera : public engine::Component {
  ZEN_COMPONENT(followCamera)
 public:
  static constexpr float kDepth = 10;  ///< world units in front of the camera

  void Update() override;
};
