/*
 * Drops the prop after release and leaves the win to one timer, which plays the animation and the
 * clip; a loss swaps the prop for the lose pose without delay.
 */
#include "levels/level_41.h"

#include "levels/steps.h"

using namespace steps;

void Level_41::LevelActionUp() {
  After(this, 0.12f, [this] { Dynamic(rig); });
}

void Level_41::LevelAction() {
  After(this, 1.5f, [this] {
    if (isTriggerLose) return;
    Show(ob);
    Animate(skel, "z-41-win");
    CheckWin();
    WinClip(*this);
  });
}

void Level_41::LevelActionLose() {
  Level::LevelActionLose();
  Hide(rig);
  ShowPoseLose();
}

ZEN_REGISTER(Level_41, Level) {
  type.Field("rig", &Level_41::rig);
  type.Field("skel", &Level_41::skel);
  type.Field("ob", &Level_41::ob);
}
