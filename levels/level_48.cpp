/*
 * Sets a 1.5 s deadline for the win and shares one pose latch, isRun, between both verdicts.
 */
#include "levels/level_48.h"

#include "levels/steps.h"

using namespace steps;

void Level_48::LevelAction() {
  Dynamic(rig);
  After(this, 1.5f, [this] {
    if (!isTriggerWin) CheckLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_48::LevelActionWin() {
  Level::LevelActionWin();
  // The latch comes into play only when the delay ends, not when the verdict is called.
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_48::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_48, Level) {
  type.Field("rig", &Level_48::rig);
  type.Field("isRun", &Level_48::isRun);
}
