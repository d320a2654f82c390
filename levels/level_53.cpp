/*
 * Drops the bodies and lets a contact pick the outcome through PassAllTrigger; both outcomes are
 * delayed by After.
 */
#include "levels/level_53.h"

#include "levels/steps.h"

using namespace steps;

void Level_53::LevelAction() {
  Dynamic(rig);
  Dynamic(rig1);
  After(this, 0.6f, [this] { FreezeCheck(*this); });
}

void Level_53::LevelActionCollider() {
  if (PassAllTrigger()) {
    // The win runs at 0.15 s and its pose at 0.2 s, so ob has already moved to rig1 when the pose
    // shows.
    After(this, 0.15f, [this] { LevelActionWin(); });
    After(this, 0.2f, [this] { ShowPoseWin(); });
  } else {
    After(this, 0.15f, [this] {
      ShowPoseLose();
      LevelActionLose();
    });
  }
}

void Level_53::LevelActionWin() {
  Level::LevelActionWin();
  MoveTo(ob, rig1);
}

void Level_53::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

ZEN_REGISTER(Level_53, Level) {
  type.Field("rig", &Level_53::rig);
  type.Field("rig1", &Level_53::rig1);
  type.Field("ob", &Level_53::ob);
  type.Field("isRun", &Level_53::isRun);
}
