/*
 * Times the prop's drop and sets a deadline that turns an undecided level into a loss; both
 * verdicts run the base step before asking for their delayed pose.
 */
#include "levels/level_27.h"

#include "levels/steps.h"

using namespace steps;

void Level_27::LevelActionUp() {
  After(this, 0.12f, [this] { Dynamic(rig); });
}

void Level_27::LevelAction() {
  After(this, 2, [this] {
    if (Undecided(*this)) LevelActionLose();
  });
}

void Level_27::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

void Level_27::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_27, Level) { type.Field("rig", &Level_27::rig); }
