/*
 * Pushes rb into motion, then wins on a contact or at 2.5 s without a trigger loss.
 */
#include "levels/level_75.h"

#include "levels/steps.h"

using namespace steps;

void Level_75::LevelAction() {
  Level::LevelAction();
  if (rb) {
    rb->SetSimulated(true);
    rb->AddForce(force);
  }
  After(this, 2.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
}

void Level_75::LevelActionCollider() {
  Level::LevelActionCollider();
  // The win comes kPoseDelay after the contact, with no PassAllTrigger test in this method.
  After(this, kPoseDelay, [this] {
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_75::LevelActionWin() {
  Level::LevelActionWin();
  DelayedPoseWin(*this);
}

void Level_75::LevelActionLose() {
  Level::LevelActionLose();
  DelayedPoseLose(*this);
}

ZEN_REGISTER(Level_75, Level) {
  type.Field("rb", &Level_75::rb);
  type.Field("force", &Level_75::force);
}
