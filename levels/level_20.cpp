/*
 * Frees a body at release, starts a walk after the stroke and checks for a win at a time-out.
 */
#include "levels/level_20.h"

#include "levels/steps.h"

using namespace steps;

void Level_20::LevelActionUp() { Dynamic(rig); }

void Level_20::LevelAction() {
  After(this, 2, [this] {
    if (Undecided(*this)) CheckWin();
  });
  After(this, 0.8f, [this] {
    isRun = true;
    FreezeCheck(*this);
  });
}

void Level_20::LevelActionCollider() {
  // With a checkpoint missed, the contact changes nothing and the character walks on.
  if (PassAllTrigger()) isRun = false;
}

void Level_20::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

void Level_20::Update() { Walk(*this, isRun, nc, 0.035f); }

ZEN_REGISTER(Level_20, Level) {
  type.Field("nc", &Level_20::nc);
  type.Field("rig", &Level_20::rig);
  type.Field("isRun", &Level_20::isRun);
}
