/*
 * Tests the checkpoints twice: at 0.3 s for an early freeze, at 1.5 s for the verdict.
 */
#include "levels/level_23.h"

#include "levels/steps.h"

using namespace steps;

void Level_23::LevelAction() {
  After(this, 1.5f, [this] {
    if (PassAllTriggerWin()) {
      FreezeBody(*this);
      LevelActionWin();
    } else {
      LevelActionLose();
    }
  });
  After(this, 0.3f, [this] {
    if (PassAllTriggerWin()) FreezeBody(*this);
  });
}

ZEN_REGISTER(Level_23, Level) {}
