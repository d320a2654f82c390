#pragma once
// A catcher of level 86: a matching body that touches or enters it is put at once at the
// catcher's x and at the height of `target`.
#include <string>

#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

class Level86Collider : public engine::Component {
  ZEN_COMPONENT(Level86Collider)
 public:
  std::string collisionTag;                  ///< the tag it reacts to
  engine::Handle<engine::Transform> target;  ///< gives the new height

  void OnContactEnter(const engine::Contact& contact) override;
  void OnTriggerEnter(engine::Collider2D* other) override;

 private:
  void Catch(engine::GameObject* other);
};
