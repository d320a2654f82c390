#pragma once
// Level 10: a stroke through every checkpoint releases a prop and nudges it toward its
// goal; any other stroke swaps the scene into its failed look.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_10 : public Level {
  ZEN_COMPONENT(Level_10)
 public:
  static constexpr float kNudge = 0.35f;  ///< world units of the single nudge

  engine::Handle<engine::GameObject> coll;  ///< the prop nudged on success (with a rigid body)
  engine::Handle<engine::Transform> pos;    ///< its target
  engine::Handle<engine::GameObject> obj, obj1, nc, nc1;  ///< swapped on failure

  void LevelAction() override;
};
