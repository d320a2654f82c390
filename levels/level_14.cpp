/*
 * Drops two props after the stroke and asks for a win check if no verdict has come.
 */
#include "levels/level_14.h"

#include "levels/steps.h"

using namespace steps;

void Level_14::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) CheckWin();
  });
  After(this, 0.8f, [this] {
    Dynamic(rig1);
    Dynamic(rig2);
  });
  After(this, 0.8f, [this] {
    // A missed checkpoint skips the freeze but not the drop, since the timer above releases the
    // props anyway.
    if (!PassAllTrigger()) return;
    Dynamic(rig1);
    Dynamic(rig2);
    FreezeBody(*this);
  });
}

void Level_14::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_14, Level) {
  type.Field("rig1", &Level_14::rig1);
  type.Field("rig2", &Level_14::rig2);
}
