/*
 * Releases the bodies and wins at 2.5 s unless a trigger loss is flagged first; both outcomes wait
 * kPoseDelay and pass isRun as the latch to the pose helper.
 */
#include "levels/level_78.h"

#include "levels/steps.h"

using namespace steps;

void Level_78::LevelAction() {
  LogAction();
  Level::LevelAction();
  Release(rbs);
  After(this, 2.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
}

void Level_78::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_78::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_78, Level) {
  type.Field("rbs", &Level_78::rbs);
  type.Field("isRun", &Level_78::isRun);
}
