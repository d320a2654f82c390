/*
 * Frees two bodies after release, then runs a freeze check and a time-out from the finished
 * stroke.
 */
#include "levels/level_19.h"

#include "levels/steps.h"

using namespace steps;

void Level_19::LevelActionUp() {
  After(this, 0.3f, [this] {
    Dynamic(obj1);
    Dynamic(rigNc);
  });
}

void Level_19::LevelAction() {
  After(this, 0.8f, [this] { FreezeCheck(*this); });
  After(this, 2.35f, [this] {
    // The checkpoints are not asked here: a level without a flagged loss at 2.35 s is won, even if
    // the stroke missed some.
    if (!isTriggerLose) LevelActionWin();
  });
}

void Level_19::LevelActionWin() {
  Level::LevelActionWin();
  Show(obj2);
  Animate(skel, "z-19-win");
  WinClip(*this);
}

void Level_19::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
  Hide(obj);
  Hide(skel);
}

ZEN_REGISTER(Level_19, Level) {
  type.Field("rigNc", &Level_19::rigNc);
  type.Field("skel", &Level_19::skel);
  type.Field("obj", &Level_19::obj);
  type.Field("obj1", &Level_19::obj1);
  type.Field("obj2", &Level_19::obj2);
}
