/*
 * Frees a prop at release and turns an undecided level into a loss.
 */
#include "levels/level_21.h"

#include "levels/steps.h"

using namespace steps;

void Level_21::LevelActionUp() { Dynamic(rig); }

void Level_21::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
}

void Level_21::LevelActionWin() {
  Level::LevelActionWin();
  // Both verdicts share isRun: after a win, a later loss still runs the base step but schedules no
  // second pose.
  if (isRun) return;
  isRun = true;
  DelayedPoseWin(*this);
}

void Level_21::LevelActionLose() {
  Level::LevelActionLose();
  if (isRun) return;
  isRun = true;
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_21, Level) {
  type.Field("rig", &Level_21::rig);
  type.Field("isRun", &Level_21::isRun);
}
