/*
 * Moves two props in opposite directions by one flag and ends by contact or time-out, with isK
 * shared by the verdicts.
 */
#include "levels/level_40.h"

#include "levels/steps.h"

using namespace steps;

void Level_40::LevelAction() {
  After(this, 2.5f, [this] {
    if (isTriggerLose) return;
    LevelActionWin();
    isK = true;
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
  After(this, 0.3f, [this] { isRun = true; });
}

void Level_40::LevelActionCollider() {
  if (!PassAllTrigger()) return;
  // Cleared before the latch test, so the props stop even if the outcome is already latched.
  isRun = false;
  if (isK) return;
  isK = true;
  After(this, kPoseDelay, [this] {
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_40::LevelActionLose() {
  Level::LevelActionLose();
  if (isK) return;
  // A loss that comes first takes the latch, so a later contact cannot win.
  isK = true;
  DelayedPoseLose(*this);
}

void Level_40::FixedUpdate() {
  Walk(*this, isRun, ob, 0.03f);
  Walk(*this, isRun, ob1, -0.03f);
}

ZEN_REGISTER(Level_40, Level) {
  type.Field("ob", &Level_40::ob);
  type.Field("ob1", &Level_40::ob1);
  type.Field("isRun", &Level_40::isRun);
  type.Field("isK", &Level_40::isK);
}
