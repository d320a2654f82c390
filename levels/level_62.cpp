/*
 * Releases the bodies and loses at 2.5 s only if Undecided holds; win and loss share the isRun
 * latch for their delayed endings.
 */
#include "levels/level_62.h"

#include "levels/steps.h"

using namespace steps;

void Level_62::LevelAction() {
  LogAction();
  Level::LevelAction();
  Release(rbs);
  After(this, 2.5f, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_62::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    // Leaves offWins untouched when the latch is already set, for instance by an earlier win
    // callback.
    if (isRun) return;
    HideAll(offWins);
    ShowPoseWin();
    isRun = true;
  });
}

void Level_62::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_62, Level) {
  type.Field("rbs", &Level_62::rbs);
  type.Field("isRun", &Level_62::isRun);
  type.Field("offWins", &Level_62::offWins);
}
