/*
 * Drops the prop, turns the stroke's gravity upward, and wins by time-out unless a loss came
 * first.
 */
#include "levels/level_45.h"

#include "levels/steps.h"

using namespace steps;

namespace {
constexpr float kRisingGravity = -0.5f;  ///< the stroke floats up at half gravity
}

void Level_45::LevelActionUp() {
  Dynamic(rig);
  if (body) body->gravityScale = kRisingGravity;
}

void Level_45::LevelAction() {
  After(this, 2, [this] {
    if (isTriggerLose) return;
    Hide(ob);
    CheckWin();
  });
}

void Level_45::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    ShowPoseLose();
    // Frozen only when the pose appears, so the stroke can go on rising during kPoseDelay.
    FreezeBody(*this);
  });
}

ZEN_REGISTER(Level_45, Level) {
  type.Field("rig", &Level_45::rig);
  type.Field("ob", &Level_45::ob);
}
