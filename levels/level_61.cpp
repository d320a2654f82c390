/*
 * Releases the bodies, then runs the freeze check at 0.8 s and looks for a win at 2.5 s.
 */
#include "levels/level_61.h"

#include "levels/steps.h"

using namespace steps;

void Level_61::LevelAction() {
  LogAction();
  Level::LevelAction();
  Release(rbs);
  After(this, 2.5f, [this] {
    // Only a trigger win cancels this call; an earlier loss does not.
    if (!isTriggerWin) LevelActionLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_61::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_61::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_61, Level) {
  type.Field("rbs", &Level_61::rbs);
  type.Field("isRun", &Level_61::isRun);
}
