/*
 * Starts the homing run and its two timers through Run, which leaves only the freeze time to its
 * caller.
 */
#include "levels/level_42.h"

#include "levels/steps.h"

using namespace steps;

void Level_42::LevelAction() { Run(0.6f); }

// The win time is fixed: with 0.6 the freeze check comes 1.2 s before it.
void Level_42::Run(float freezeAfter) {
  isRun = true;
  After(this, 1.8f, [this] {
    if (!isTriggerLose) CheckWin();
  });
  After(this, freezeAfter, [this] { FreezeCheck(*this); });
}

void Level_42::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    Hide(ob);
    Hide(ob1);
    ShowPoseLose();
  });
}

ZEN_REGISTER(Level_42, Level) {
  type.Field("isRun", &Level_42::isRun);
  type.Field("ob", &Level_42::ob);
  type.Field("ob1", &Level_42::ob1);
}
