/*
 * Releases a prop at 0.8 s and checks for a win at 2.5 s.
 */
#include "levels/level_12.h"

#include "levels/steps.h"

using namespace steps;

void Level_12::LevelAction() {
  After(this, 2.5f, [this] {
    if (!Undecided(*this)) return;
    MoveTo(obj, rig);
    CheckWin();
  });
  After(this, 0.8f, [this] {
    Dynamic(rig);
    // The freeze depends on the second checkpoint list, not on the first.
    if (PassAllTrigger1()) FreezeBody(*this);
  });
}

void Level_12::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_12, Level) {
  type.Field("rig", &Level_12::rig);
  type.Field("obj", &Level_12::obj);
}
