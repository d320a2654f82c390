/*
 * Raises isRun by timer, clears it on a contact, and wins by time-out unless a loss came first.
 */
#include "levels/level_35.h"

#include "levels/steps.h"

using namespace steps;

void Level_35::LevelAction() {
  After(this, 1.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
  After(this, 0.35f, [this] { isRun = true; });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_35::LevelActionCollider() {
  // There is no checkpoint test: the prop drops whatever the stroke passed, and no win is called
  // here.
  Hide(obj1);
  isRun = false;
  Dynamic(obj);
}

void Level_35::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    Hide(obj);
    ShowPoseLose();
  });
}

ZEN_REGISTER(Level_35, Level) {
  type.Field("obj", &Level_35::obj);
  type.Field("obj1", &Level_35::obj1);
  type.Field("isRun", &Level_35::isRun);
}
