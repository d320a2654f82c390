/*
 * Starts a 1.5 s deadline; the win pose shows only when isTriggerWin is set.
 */
#include "levels/level_6.h"

#include "levels/steps.h"

using namespace steps;

void Level_6::LevelAction() {
  Level::LevelAction();
  After(this, 1.5f, [this] {
    if (!isTriggerWin) CheckLose();
  });
}

void Level_6::LevelActionWin() {
  Level::LevelActionWin();
  if (isTriggerWin) ShowPoseWin();
}

ZEN_REGISTER(Level_6, Level) {}
