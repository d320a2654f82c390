/*
 * FixedUpdate passes isRun to Walk, so the flag set at 0.35 s starts the prop and a completed
 * contact stops it.
 */
#include "levels/level_60.h"

#include "levels/steps.h"

using namespace steps;

void Level_60::LevelAction() {
  Level::LevelAction();
  After(this, 2, [this] {
    if (isTriggerLose) return;
    // Set before LevelActionWin, so the flag is already true inside that call.
    isWin = true;
    LevelActionWin();
  });
  After(this, 0.35f, [this] { isRun = true; });
}

void Level_60::LevelActionCollider() {
  Level::LevelActionCollider();
  if (!PassAllTrigger()) return;
  ShowPoseWin();
  isRun = false;
  isWin = true;
}

void Level_60::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
}

void Level_60::FixedUpdate() { Walk(*this, isRun, obj, 0.04f); }

ZEN_REGISTER(Level_60, Level) {
  type.Field("obj", &Level_60::obj);
  type.Field("isRun", &Level_60::isRun);
}
