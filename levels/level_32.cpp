/*
 * Works by three timers: the drop, an early freeze check and the win deadline.
 */
#include "levels/level_32.h"

#include "levels/steps.h"

using namespace steps;

void Level_32::LevelActionUp() {
  After(this, 0.1f, [this] { Dynamic(rig); });
}

void Level_32::LevelAction() {
  After(this, 2.5f, [this] {
    if (!isTriggerWin) CheckLose();
  });
  // Queued second but due first, 2.2 s ahead of the deadline.
  After(this, 0.3f, [this] { FreezeCheck(*this); });
}

void Level_32::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

ZEN_REGISTER(Level_32, Level) { type.Field("rig", &Level_32::rig); }
