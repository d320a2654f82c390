#pragma once
// A goal that has to be reached, not only aimed at: once the level in play has its win
// verdict, `target` must enter this trigger area within `seconds`, else the level is lost
// after all; the level's timeDelay holds its win check back for longer than that. On
// arrival the goal pops and plays `sound`.
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

namespace engine {
class Collider2D;
}

class GoalCatch : public engine::Component {
  ZEN_COMPONENT(GoalCatch)
 public:
  engine::Handle<engine::GameObject> target;  ///< what has to arrive
  engine::Handle<engine::Transform> look;     ///< popped on arrival (if set)
  engine::AudioClip sound;                    ///< played on arrival (if set)
  float seconds = 1.8f;                       ///< from the win verdict to the arrival
  bool isReached = false;
  bool isMissed = false;  ///< the time ran out and the level was lost
  float waited = 0;

  void Update() override;
  void OnTriggerEnter(engine::Collider2D* other) override;
};
