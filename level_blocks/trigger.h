#pragma once
// Tracks whether a "box" body is inside its trigger area; entries count only while the
// level is undecided.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Trigger : public engine::Component {
  ZEN_COMPONENT(Trigger)
 public:
  bool isTrigger = false;  ///< a "box" body is inside

  void OnTriggerEnter(engine::Collider2D* other) override;
  void OnTriggerExit(engine::Collider2D* other) override;
};
