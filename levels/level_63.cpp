/*
 * Brings colliders and rb into play at LevelAction, then hands a missing win to CheckLose at 1.5
 * s.
 */
#include "levels/level_63.h"

#include "levels/steps.h"

using namespace steps;

void Level_63::LevelAction() {
  Level::LevelAction();
  for (auto& c : colliders)
    if (c) c->SetEnabled(true);
  if (rb) rb->SetSimulated(true);
  After(this, 1.5f, [this] {
    if (!isTriggerWin) CheckLose();
  });
}

void Level_63::LevelActionWin() {
  Level::LevelActionWin();
  // A win without the trigger flag shows no pose here.
  if (isTriggerWin) ShowPoseWin();
}

ZEN_REGISTER(Level_63, Level) {
  type.Field("colliders", &Level_63::colliders);
  type.Field("rb", &Level_63::rb);
}
