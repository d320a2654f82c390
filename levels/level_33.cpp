/*
 * Gives the win two routes, a contact and a time-out, which meet in WinStep and share the latch
 * isRun with the loss.
 */
#include "levels/level_33.h"

#include "levels/steps.h"

using namespace steps;

void Level_33::LevelActionUp() {
  After(this, 0.12f, [this] {
    Show(obj);
    Dynamic(rig);
  });
}

// Does not test isRun itself: both callers do so first, and a new caller must too.
void Level_33::WinStep() {
  Hide(obj);
  Animate(skel, "z-33-win");
  LevelActionWin();
  isRun = true;
  WinClip(*this);
}

void Level_33::LevelAction() {
  After(this, 2.3f, [this] {
    if (!isTriggerLose && !isRun) WinStep();
  });
}

void Level_33::LevelActionCollider() {
  if (PassAllTrigger() && !isRun) WinStep();
}

void Level_33::LevelActionLose() {
  Level::LevelActionLose();
  // After a win step the base loss still runs, but the prop stays and no lose pose appears.
  if (isRun) return;
  Hide(rig);
  ShowPoseLose();
  isRun = true;
}

ZEN_REGISTER(Level_33, Level) {
  type.Field("rig", &Level_33::rig);
  type.Field("skel", &Level_33::skel);
  type.Field("obj", &Level_33::obj);
  type.Field("isRun", &Level_33::isRun);
}
