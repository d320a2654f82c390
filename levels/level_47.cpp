/*
 * Plays the win animation from a contact or from the time-out, but calls LevelActionWin only from
 * the time-out.
 */
#include "levels/level_47.h"

#include "levels/steps.h"

using namespace steps;

void Level_47::LevelAction() {
  Dynamic(rig);
  After(this, 2.5f, [this] {
    if (isTriggerLose) return;
    Animate(skel, "z-47-win");
    LevelActionWin();
    WinClip(*this);
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_47::LevelActionCollider() {
  Hide(coll);
  After(this, 0.12f, [this] {
    // Tested 0.12 s after the contact, so a checkpoint passed meanwhile counts; coll is already
    // hidden either way.
    if (!PassAllTrigger()) return;
    Animate(skel, "z-47-win");
    WinClip(*this);
  });
}

void Level_47::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    Hide(skel);
    ShowPoseLose();
  });
}

ZEN_REGISTER(Level_47, Level) {
  type.Field("rig", &Level_47::rig);
  type.Field("skel", &Level_47::skel);
  type.Field("coll", &Level_47::coll);
}
