/*
 * Raises isRun for the moving pieces, then checks the stroke at 0.8 s, one second before the
 * time-out win.
 */
#include "levels/level_37.h"

#include "levels/steps.h"

using namespace steps;

void Level_37::LevelAction() {
  isRun = true;
  After(this, 1.8f, [this] {
    if (!isTriggerLose) CheckWin();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_37::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    // Hidden in the same callback as the pose, so the props stay until kPoseDelay has passed.
    Hide(ob);
    Hide(ob1);
    Hide(ob2);
    ShowPoseLose();
  });
}

ZEN_REGISTER(Level_37, Level) {
  type.Field("isRun", &Level_37::isRun);
  type.Field("ob", &Level_37::ob);
  type.Field("ob1", &Level_37::ob1);
  type.Field("ob2", &Level_37::ob2);
}
