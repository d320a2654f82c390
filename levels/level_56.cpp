/*
 * Contacts decide at once through PassAllTrigger; the 2.5 s timer wins only while no trigger loss
 * is flagged.
 */
#include "levels/level_56.h"

#include "levels/steps.h"

using namespace steps;

void Level_56::LevelAction() {
  Dynamic(rig);
  After(this, 2.5f, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
  After(this, 0.6f, [this] { FreezeCheck(*this); });
}

void Level_56::LevelActionCollider() {
  if (PassAllTrigger())
    LevelActionWin();
  else
    LevelActionLose();
}

void Level_56::LevelActionLose() {
  Level::LevelActionLose();
  After(this, 0.1f, [this] {
    // Repeated losses each queue this callback, so the latch keeps all but the first from acting.
    if (isRun) return;
    Hide(rig);
    ShowPoseLose();
    isRun = true;
  });
}

ZEN_REGISTER(Level_56, Level) {
  type.Field("rig", &Level_56::rig);
  type.Field("isRun", &Level_56::isRun);
}
