#pragma once
// On a character: a "box" or "zindle" body touching it calls the current level's
// CharCollider.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class CharMove : public engine::Component {
  ZEN_COMPONENT(CharMove)
 public:
  void OnContactEnter(const engine::Contact& contact) override;
};
