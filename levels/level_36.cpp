/*
 * Drops the prop at once and puts the time-out win and the delayed lose pose behind one latch.
 */
#include "levels/level_36.h"

#include "levels/steps.h"

using namespace steps;

void Level_36::LevelAction() {
  Dynamic(rig);
  After(this, 2.5f, [this] {
    if (isTriggerLose || isK) return;
    LevelActionWin();
    isK = true;
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_36::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    // Tested when the delay ends, so several losses in a row still show one pose.
    if (isK) return;
    Hide(rig);
    ShowPoseLose();
    isK = true;
  });
}

ZEN_REGISTER(Level_36, Level) {
  type.Field("rig", &Level_36::rig);
  type.Field("isK", &Level_36::isK);
}
