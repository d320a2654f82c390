/*
 * Frees the prop and lets a contact start the win, with no time-out of its own.
 */
#include "levels/level_38.h"

#include "levels/steps.h"

using namespace steps;

void Level_38::LevelAction() { Dynamic(rig); }

void Level_38::LevelActionCollider() {
  After(this, 0.5f, [this] {
    if (isTriggerLose) return;
    MoveTo(nc, Pos);
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_38::LevelActionLose() {
  Level::LevelActionLose();
  // A level already won runs the base loss but does not ask for the lose pose.
  if (isTriggerWin) return;
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_38, Level) {
  type.Field("rig", &Level_38::rig);
  type.Field("nc", &Level_38::nc);
  type.Field("Pos", &Level_38::Pos);
}
