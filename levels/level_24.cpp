/*
 * Frees a prop at release and loses at the time-out without a win.
 */
#include "levels/level_24.h"

#include "levels/steps.h"

using namespace steps;

void Level_24::LevelActionUp() { Dynamic(rig); }

void Level_24::LevelAction() {
  After(this, 2.5f, [this] {
    if (isTriggerWin) return;
    ShowPoseLose();
    LevelActionLose();
  });
  // Scheduled second but due first, 2.2 s before the time-out above.
  After(this, 0.3f, [this] { FreezeCheck(*this); });
}

void Level_24::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

ZEN_REGISTER(Level_24, Level) { type.Field("rig", &Level_24::rig); }
