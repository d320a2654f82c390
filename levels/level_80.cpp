/*
 * Gives the trigger 2.5 s after release to report a win, then declares the loss itself. The
 * delayed win and loss poses share isRun, so whichever runs first blocks the other.
 */
#include "levels/level_80.h"

#include "levels/steps.h"

using namespace steps;

void Level_80::LevelAction() {
  LogAction();
  Level::LevelAction();
  After(this, 2.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
}

void Level_80::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    HideAll(offWins);
    ShowPoseWin();
    isRun = true;
  });
}

void Level_80::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_80, Level) {
  type.Field("isRun", &Level_80::isRun);
  type.Field("offWins", &Level_80::offWins);
}
