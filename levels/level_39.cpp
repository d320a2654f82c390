/*
 * Sets a contact, which turns obj forward and wins, against two timers, which turn it back and
 * then lose the level.
 */
#include "levels/level_39.h"

#include "levels/steps.h"

using namespace steps;

void Level_39::LevelAction() {
  After(this, 2, [this] {
    if (isTriggerWin) return;
    // Latched before the call, so LevelActionLose stops after its base step and a later contact
    // cannot win.
    isK = true;
    LevelActionLose();
  });
  After(this, 0.4f, [this] {
    if (!isTriggerWin) isK1 = true;
  });
}

void Level_39::LevelActionCollider() {
  // The turn and the hiding come before the latch test, so they happen even when the outcome is
  // settled.
  isRun = true;
  Hide(ob);
  if (isK) return;
  isK = true;
  After(this, kPoseDelay, [this] {
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_39::LevelActionLose() {
  Level::LevelActionLose();
  if (isK) return;
  isK = true;
  DelayedPoseLose(*this);
}

// Both flags set: +4 then -2, a net +2 degrees per step.
void Level_39::FixedUpdate() {
  Turn(*this, isRun, obj, 4);
  Turn(*this, isK1, obj, -2);
}

ZEN_REGISTER(Level_39, Level) {
  type.Field("obj", &Level_39::obj);
  type.Field("ob", &Level_39::ob);
  type.Field("isRun", &Level_39::isRun);
  type.Field("isK1", &Level_39::isK1);
  type.Field("isK", &Level_39::isK);
}
