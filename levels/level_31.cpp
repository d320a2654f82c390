/*
 * Waits for a contact to free the prop, while the deadline runs from LevelAction whether or not a
 * contact comes.
 */
#include "levels/level_31.h"

#include "levels/steps.h"

using namespace steps;

void Level_31::LevelActionCollider() { Dynamic(rig); }

void Level_31::LevelAction() {
  After(this, 2.5f, [this] {
    if (!isTriggerWin) CheckLose();
  });
}

void Level_31::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

ZEN_REGISTER(Level_31, Level) { type.Field("rig", &Level_31::rig); }
