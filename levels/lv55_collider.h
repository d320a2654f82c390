#pragma once
// A poured copy of level 55: it vanishes on touching an "ob" body and stops where it is once
// the level is decided.
#include "engine/physics/rigid_body.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Lv55Collider : public engine::Component {
  ZEN_COMPONENT(Lv55Collider)
 public:
  engine::Handle<engine::RigidBody2D> rig;  ///< its own body, found on creation

  void Awake() override;
  void FixedUpdate() override;
  void OnContactEnter(const engine::Contact& contact) override;
};
