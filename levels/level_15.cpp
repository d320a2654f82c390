/*
 * Spreads the level's effects over the release, the finished stroke and the verdict.
 */
#include "levels/level_15.h"

#include "levels/steps.h"

using namespace steps;

void Level_15::LevelActionUp() {
  After(this, 0.3f, [this] { Dynamic(rigNc); });
}

void Level_15::LevelAction() {
  if (PassAllTrigger()) return;
  MoveTo(offset, Pos);
  // This hide does not ask for the verdict; after a loss the character may be hidden already.
  After(this, 1, [this] { Hide(skel); });
}

void Level_15::LevelActionWin() {
  Level::LevelActionWin();
  ShowPoseWin();
  MoveTo(nc, skel);
}

void Level_15::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
  Hide(skel);
}

ZEN_REGISTER(Level_15, Level) {
  type.Field("rigNc", &Level_15::rigNc);
  type.Field("skel", &Level_15::skel);
  type.Field("Pos", &Level_15::Pos);
  type.Field("nc", &Level_15::nc);
}
