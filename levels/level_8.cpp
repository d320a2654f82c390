/*
 * Logs first, then runs the base LevelAction and StillStroke; win and loss each queue a pose after
 * kPoseDelay, sharing the isRun latch.
 */
#include "levels/level_8.h"

#include "levels/steps.h"

using namespace steps;

void Level_8::LevelAction() {
  LogAction();
  Level::LevelAction();
  StillStroke(*this);
}

void Level_8::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_8::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_8, Level) { type.Field("isRun", &Level_8::isRun); }
