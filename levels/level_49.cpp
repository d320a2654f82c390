/*
 * Drops the prop and starts two timers: a freeze check at 0.8 s and a loss at 2.5 s if nothing has
 * decided.
 */
#include "levels/level_49.h"

#include "levels/steps.h"

using namespace steps;

void Level_49::LevelAction() {
  Dynamic(rig);
  After(this, 2.5f, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_49::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    // A repeated win queues another callback; the latch, also passed by LevelActionLose, lets only
    // the first one act.
    if (isRun) return;
    Hide(rig);
    ShowPoseWin();
    isRun = true;
  });
}

void Level_49::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_49, Level) {
  type.Field("rig", &Level_49::rig);
  type.Field("isRun", &Level_49::isRun);
}
