/*
 * Drops the prop, loses an undecided level at the deadline, and keeps the win and lose poses
 * behind one latch.
 */
#include "levels/level_30.h"

#include "levels/steps.h"

using namespace steps;

void Level_30::LevelActionUp() {
  After(this, 0.1f, [this] { Dynamic(rig); });
}

void Level_30::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
}

void Level_30::LevelActionWin() {
  Level::LevelActionWin();
  // The base win above runs on every call; only the pose is latched.
  if (isK) return;
  isK = true;
  DelayedPoseWin(*this, 0.3f);
}

void Level_30::LevelActionLose() {
  Level::LevelActionLose();
  LatchedPoseLose(*this, isK);
}

ZEN_REGISTER(Level_30, Level) {
  type.Field("rig", &Level_30::rig);
  type.Field("isK", &Level_30::isK);
}
