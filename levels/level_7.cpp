/*
 * Update hands isRun to Walk, so nc sets off once the flag is set at 0.8 s; at 2.5 s a win follows
 * unless a trigger loss was flagged.
 */
#include "levels/level_7.h"

#include "levels/steps.h"

using namespace steps;

void Level_7::LevelAction() {
  Level::LevelAction();
  After(this, 0.8f, [this] {
    isRun = true;
    FreezeCheck(*this);
  });
  After(this, 2.5f, [this] {
    isRun = true;
    if (isTriggerLose) return;
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_7::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
}

void Level_7::Update() { Walk(*this, isRun, nc, 0.04f); }

ZEN_REGISTER(Level_7, Level) {
  type.Field("nc", &Level_7::nc);
  type.Field("isRun", &Level_7::isRun);
}
