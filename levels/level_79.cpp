/*
 * Leaves the timing of the verdict to StillStroke, called after the base LevelAction; each outcome
 * queues its pose behind the isRun latch.
 */
#include "levels/level_79.h"

#include "levels/steps.h"

using namespace steps;

void Level_79::LevelAction() {
  Level::LevelAction();
  StillStroke(*this);
  LogAction();
}

void Level_79::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_79::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_79, Level) { type.Field("isRun", &Level_79::isRun); }
