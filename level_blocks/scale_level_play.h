#pragma once
// Shrinks level content on screens narrower than 9:16 so that it still fits.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class ScaleLevelPlay : public engine::Component {
  ZEN_COMPONENT(ScaleLevelPlay)
 public:
  float scaleheight = 1;  ///< screen width / height / 0.5625, computed at creation

  void Awake() override;
};
