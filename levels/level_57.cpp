/*
 * Holds isRun true from LevelAction until a loss, which also releases rig, hides flash and queues
 * the pose.
 */
#include "levels/level_57.h"

#include "levels/steps.h"

using namespace steps;

void Level_57::LevelAction() {
  isRun = true;
  After(this, 1.8f, [this] {
    // Skipped once a trigger has flagged a loss.
    if (!isTriggerLose) CheckWin();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_57::LevelActionLose() {
  Level::LevelActionLose();
  Dynamic(rig);
  isRun = false;
  Hide(flash);
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_57, Level) {
  type.Field("isRun", &Level_57::isRun);
  type.Field("rig", &Level_57::rig);
  type.Field("flash", &Level_57::flash);
}
