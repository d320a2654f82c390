/*
 * Splits the release into stages: the body turns dynamic 0.3 s after LevelActionUp, while
 * LevelAction acts only on a stroke that missed a checkpoint.
 */
#include "levels/level_5.h"

#include "levels/steps.h"

using namespace steps;

void Level_5::LevelActionUp() {
  After(this, 0.3f, [this] { Dynamic(rigNc); });
}

void Level_5::LevelAction() {
  // Nothing is decided here when every checkpoint was passed.
  if (PassAllTrigger()) return;
  MoveTo(offset, Pos);
  After(this, 1, [this] { Hide(skel); });
}

void Level_5::LevelActionWin() {
  Level::LevelActionWin();
  Animate(skel, "z-05-win");
  WinClip(*this);
}

void Level_5::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
  Hide(skel);
}

ZEN_REGISTER(Level_5, Level) {
  type.Field("rigNc", &Level_5::rigNc);
  type.Field("skel", &Level_5::skel);
  type.Field("Pos", &Level_5::Pos);
}
