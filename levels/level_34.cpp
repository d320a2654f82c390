/*
 * Turns obj in FixedUpdate while isRun is set, and leaves the level's win to a time-out.
 */
#include "levels/level_34.h"

#include "levels/steps.h"

using namespace steps;

void Level_34::LevelAction() {
  After(this, 2, [this] {
    if (!isTriggerLose) CheckWin();
  });
  After(this, 0.35f, [this] { isRun = true; });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_34::LevelActionCollider() {
  if (!PassAllTrigger()) return;
  isRun = false;
  // Only the pose is asked for here; CheckWin is left to the 2 s timer, which a loss can still
  // stop.
  DelayedPoseWin(*this, 0.5f);
}

void Level_34::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
  Hide(obj);
}

void Level_34::FixedUpdate() { Turn(*this, isRun, obj, -1); }

ZEN_REGISTER(Level_34, Level) {
  type.Field("obj", &Level_34::obj);
  type.Field("isRun", &Level_34::isRun);
}
