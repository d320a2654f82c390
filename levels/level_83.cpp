/*
 * Frees rbs at once, then declares a loss after 3 s unless a win came first. Both delayed poses
 * test and set isRun, so the later one changes nothing.
 */
#include "levels/level_83.h"

#include "levels/steps.h"

using namespace steps;

void Level_83::LevelAction() {
  LogAction();
  Level::LevelAction();
  Release(rbs);
  After(this, 3, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
}

void Level_83::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    HideAll(offWins);
    ShowPoseWin();
    isRun = true;
  });
}

void Level_83::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    // Kinematic bodies no longer answer to gravity or forces while the losing pose shows.
    for (auto& rb : rbLoses) Kinematic(rb);
    ShowPoseLose();
    isRun = true;
  });
}

ZEN_REGISTER(Level_83, Level) {
  type.Field("isRun", &Level_83::isRun);
  type.Field("rbs", &Level_83::rbs);
  type.Field("offWins", &Level_83::offWins);
  type.Field("rbLoses", &Level_83::rbLoses);
}
