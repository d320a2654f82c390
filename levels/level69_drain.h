#pragma once
// The drain of level 69's water: a copy of the spawner that falls into its trigger area is
// switched off. It stays in the level (the spawner's copies go only with the level scene)
// but takes no more part in physics or drawing, so a level left pouring for minutes keeps
// the same cost per frame.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Level69Drain : public engine::Component {
  ZEN_COMPONENT(Level69Drain)
 public:
  std::string collisionTag;  ///< tag of the copies it drains

  void OnTriggerEnter(engine::Collider2D* other) override;
};
