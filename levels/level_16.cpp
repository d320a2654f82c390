/*
 * Slides a prop while a flag is set, and lets a reported contact end the slide.
 */
#include "levels/level_16.h"

#include "levels/steps.h"

using namespace steps;

void Level_16::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) CheckWin();
  });
  After(this, 0.8f, [this] {
    isRun = true;
    FreezeCheck(*this);
  });
}

void Level_16::LevelActionCollider() {
  // Clearing the flag ends the walk driven from Update, which leaves the prop's motion to its
  // body.
  isRun = false;
  Hide(obj1);
  Dynamic(obj);
}

void Level_16::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

void Level_16::Update() { Walk(*this, isRun, obj, 0.08f); }

ZEN_REGISTER(Level_16, Level) {
  type.Field("obj", &Level_16::obj);
  type.Field("obj1", &Level_16::obj1);
  type.Field("isRun", &Level_16::isRun);
}
