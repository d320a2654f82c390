#include "levels/level_29.h"

#include "levels/steps.h"

using namespace steps;

void Level_29::LevelActionUp() {
  Dynamic(rig);
  isRun = true;
}

void Level_29::LevelActionCollider() {
  if (PassAllTrigger()) {
    Hide(obj);
    LevelActionWin();
  } else {
    LevelActionLose();
  }
}

void Level_29::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

void Level_29::LevelActionLose() {
  Level::LevelActionLose();
  Hide(rig);
  ShowPoseLose();
}

// The push sets the position of a dynamic body, on top of what the physics does to it.
void Level_29::Update() {
  if (rig) Walk(*this, isRun, rig->transform(), -0.08f);
}

ZEN_REGISTER(Level_29, Level) {
  type.Field("rig", &Level_29::rig);
  type.Field("obj", &Level_29::obj);
  type.Field("isRun", &Level_29::isRun);
}
