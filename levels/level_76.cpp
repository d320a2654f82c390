/*
 * Releases the bodies and wins at 2.5 s unless a trigger loss is flagged; either outcome ends in a
 * delayed, latched pose.
 */
#include "levels/level_76.h"

#include "levels/steps.h"

using namespace steps;

void Level_76::LevelAction() {
  LogAction();
  Level::LevelAction();
  Release(rbs);
  After(this, 2.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
}

void Level_76::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_76::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    // With the latch already set, offLoses stays as it is.
    if (isRun) return;
    HideAll(offLoses);
    ShowPoseLose();
    isRun = true;
  });
}

ZEN_REGISTER(Level_76, Level) {
  type.Field("rbs", &Level_76::rbs);
  type.Field("offLoses", &Level_76::offLoses);
  type.Field("isRun", &Level_76::isRun);
}
