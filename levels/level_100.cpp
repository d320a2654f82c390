/*
 * Handles the stroke when it is finished and shows a pose some time after either verdict.
 */
#include "levels/level_100.h"

#include "levels/steps.h"

using namespace steps;

void Level_100::LevelAction() {
  LogAction();
  StillStroke(*this);
}

void Level_100::LevelActionWin() {
  Level::LevelActionWin();
  // Win and loss hand over the same isRun latch.
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_100::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_100, Level) { type.Field("isRun", &Level_100::isRun); }
