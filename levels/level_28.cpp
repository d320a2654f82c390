/*
 * Releases the prop and lets its contact decide the level at once, with no time-out of its own.
 */
#include "levels/level_28.h"

#include "levels/steps.h"

using namespace steps;

void Level_28::LevelActionUp() {
  After(this, 0.12f, [this] {
    Show(obj);
    Dynamic(rig);
  });
}

void Level_28::LevelActionCollider() {
  // A failed checkpoint test returns before the win steps, so obj stays shown on a loss.
  if (!PassAllTrigger()) {
    LevelActionLose();
    return;
  }
  Hide(obj);
  Animate(skel, "z-28-win");
  LevelActionWin();
  WinClip(*this);
}

void Level_28::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

void Level_28::LevelActionLose() {
  Level::LevelActionLose();
  Hide(rig);
  ShowPoseLose();
}

ZEN_REGISTER(Level_28, Level) {
  type.Field("rig", &Level_28::rig);
  type.Field("skel", &Level_28::skel);
  type.Field("obj", &Level_28::obj);
}
