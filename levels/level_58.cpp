/*
 * Runs a freeze check at 0.8 s and loses at 2.5 s if still undecided; each outcome queues its pose
 * after kPoseDelay with isRun as the shared latch.
 */
#include "levels/level_58.h"

#include "levels/steps.h"

using namespace steps;

void Level_58::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_58::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_58::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_58, Level) { type.Field("isRun", &Level_58::isRun); }
