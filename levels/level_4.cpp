/*
 * Starts the walk and tests the stroke together at 0.8 s, and loses at the deadline if still
 * undecided.
 */
#include "levels/level_4.h"

#include "levels/steps.h"

using namespace steps;

void Level_4::LevelAction() {
  After(this, 2.5f, [this] {
    if (Undecided(*this)) CheckLose();
  });
  After(this, 0.8f, [this] {
    // The walk starts whether or not the checkpoint test below passes.
    isRun = true;
    if (PassAllTrigger1()) FreezeBody(*this);
  });
}

void Level_4::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

void Level_4::Update() { Walk(*this, isRun, nc, 0.03f); }

ZEN_REGISTER(Level_4, Level) {
  type.Field("nc", &Level_4::nc);
  type.Field("isRun", &Level_4::isRun);
}
