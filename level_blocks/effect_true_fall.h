#pragma once
// A slash effect under the finger, shown on press and drag, hidden 0.25 s after release.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class Effect_TrueFall : public engine::Component {
  ZEN_COMPONENT(Effect_TrueFall)
 public:
  static constexpr float kDepth = 6;          ///< world units in front of the camera
  static constexpr float kHideDelay = 0.25f;  ///< seconds from release to hiding

  engine::Handle<engine::GameObject> slash;  ///< the effect, inactive until pressed

  // Bound to the pointer events of the level's touch area.
  void Down();
  void Drag();
  void EndDrag() {}
  void Up();

 private:
  /// A level is played and a single finger is down.
  static bool Accepts();
  void MoveSlash();
};
