/*
 * Starts nc walking at 0.8 s and declares a loss at 2.5 s unless isTriggerWin is set.
 */
#include "levels/level_9.h"

#include "levels/steps.h"

using namespace steps;

void Level_9::LevelAction() {
  Level::LevelAction();
  After(this, 0.8f, [this] {
    isRun = true;
    FreezeCheck(*this);
  });
  After(this, 2.5f, [this] {
    isRun = true;
    if (isTriggerWin) return;
    ShowPoseLose();
    LevelActionLose();
  });
}

void Level_9::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
}

// The 0.04 is per frame, so 60 frames a second give up to 2.4 units a second.
void Level_9::Update() { Walk(*this, isRun, nc, 0.04f); }

ZEN_REGISTER(Level_9, Level) {
  type.Field("nc", &Level_9::nc);
  type.Field("isRun", &Level_9::isRun);
}
