/*
 * Drops the prop and queues the freeze check at release, while the time-out win is counted from
 * LevelAction.
 */
#include "levels/level_46.h"

#include "levels/steps.h"

using namespace steps;

void Level_46::LevelActionUp() {
  Dynamic(rig);
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_46::LevelAction() {
  After(this, 2.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
}

void Level_46::LevelActionCollider() { Hide(flash); }

void Level_46::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    // A loss may come with no contact before it, so flash can still be showing here.
    Hide(flash);
    Hide(ob);
    ShowPoseLose();
  });
}

ZEN_REGISTER(Level_46, Level) {
  type.Field("rig", &Level_46::rig);
  type.Field("ob", &Level_46::ob);
  type.Field("flash", &Level_46::flash);
}
