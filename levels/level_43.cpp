/*
 * Turns two props by one flag and wins by time-out; a contact past every checkpoint stops them and
 * shows the pose.
 */
#include "levels/level_43.h"

#include "levels/steps.h"

using namespace steps;

void Level_43::LevelAction() {
  After(this, 2.5f, [this] {
    if (isTriggerLose) return;
    isK = true;
    LevelActionWin();
  });
  After(this, 0.35f, [this] { isRun = true; });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_43::LevelActionCollider() {
  if (!PassAllTrigger()) return;
  isRun = false;
  if (isK) return;
  // Latches the pose only: LevelActionWin is left to the 2.5 s timer, which does not test isK.
  isK = true;
  After(this, 0.5f, [this] { ShowPoseWin(); });
}

void Level_43::LevelActionLose() {
  Level::LevelActionLose();
  // Once a contact or the time-out has latched isK, a loss runs only the base step.
  if (isK) return;
  ShowPoseLose();
  isK = true;
}

void Level_43::FixedUpdate() {
  Turn(*this, isRun, obj, 1);
  Turn(*this, isRun, obj1, -1);
}

ZEN_REGISTER(Level_43, Level) {
  type.Field("obj", &Level_43::obj);
  type.Field("obj1", &Level_43::obj1);
  type.Field("isRun", &Level_43::isRun);
  type.Field("isK", &Level_43::isK);
}
