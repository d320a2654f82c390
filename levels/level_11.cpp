/*
 * Starts a walk after the stroke and settles the level at a time-out.
 */
#include "levels/level_11.h"

#include "levels/steps.h"

using namespace steps;

void Level_11::LevelAction() {
  // Both timers start together, so the walk below begins 1.7 s before this time-out; a verdict in
  // between makes it do nothing.
  After(this, 2.5f, [this] {
    if (!Undecided(*this)) return;
    // The time-out decides the level itself, which also stops the walker.
    isPlay = true;
    isRun = false;
    CheckWin();
  });
  After(this, 0.8f, [this] {
    isRun = true;
    FreezeCheck(*this);
  });
}

void Level_11::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

void Level_11::Update() { Walk(*this, isRun, nc, 0.03f); }

ZEN_REGISTER(Level_11, Level) {
  type.Field("nc", &Level_11::nc);
  type.Field("isRun", &Level_11::isRun);
}
