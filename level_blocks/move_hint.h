#pragma once
// Shows a motion: slides its object from where it starts to a point, again and again.
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

class MoveHint : public engine::Component {
  ZEN_COMPONENT(MoveHint)
 public:
  engine::Handle<engine::Transform> Pos;  ///< end point of the slide
  float t = 0;                            ///< seconds per slide; 1.35 when the scene leaves 0

  void Start() override;
};
