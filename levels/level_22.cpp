/*
 * Releases a prop at a contact and loses at the time-out without a win.
 */
#include "levels/level_22.h"

#include "levels/steps.h"

using namespace steps;

void Level_22::LevelActionCollider() { Dynamic(rig); }

void Level_22::LevelAction() {
  After(this, 2.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
}

void Level_22::LevelActionWin() {
  Level::LevelActionWin();
  // The object stays in view for 0.12 s, then gives way to the pose.
  After(this, 0.12f, [this] {
    Hide(ob);
    ShowPoseWin();
  });
}

ZEN_REGISTER(Level_22, Level) {
  type.Field("rig", &Level_22::rig);
  type.Field("ob", &Level_22::ob);
}
