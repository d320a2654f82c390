/*
 * Decides the level itself, 1 s after the stroke, from two checkpoint lists.
 */
#include "levels/level_17.h"

#include "levels/steps.h"

using namespace steps;

void Level_17::LevelAction() {
  After(this, 1, [this] {
    if (PassAllTrigger() || PassAllTrigger1())
      LevelActionWin();
    else
      LevelActionLose();
  });
}

ZEN_REGISTER(Level_17, Level) {}
