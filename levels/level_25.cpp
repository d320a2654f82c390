/*
 * Frees a prop shortly after release and follows the stroke with two timers.
 */
#include "levels/level_25.h"

#include "levels/steps.h"

using namespace steps;

void Level_25::LevelActionUp() {
  After(this, 0.2f, [this] { Dynamic(rig); });
}

void Level_25::LevelAction() {
  After(this, 2.5f, [this] {
    // The flag is read when the timer fires, so a win up to then counts.
    if (!isTriggerWin) CheckLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_25::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

ZEN_REGISTER(Level_25, Level) { type.Field("rig", &Level_25::rig); }
