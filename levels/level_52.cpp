/*
 * Drops the prop, shows the marker and asks CheckWin for the verdict at 1.8 s, unless a trigger
 * loss came first.
 */
#include "levels/level_52.h"

#include "levels/steps.h"

using namespace steps;

void Level_52::LevelAction() {
  Dynamic(rig);
  Show(ob);
  After(this, 1.8f, [this] {
    if (!isTriggerLose) CheckWin();
  });
  After(this, 1.2f, [this] { FreezeCheck(*this); });
}

void Level_52::LevelActionLose() {
  Level::LevelActionLose();
  Hide(rig);
  ShowPoseLose();
}

ZEN_REGISTER(Level_52, Level) {
  type.Field("rig", &Level_52::rig);
  type.Field("ob", &Level_52::ob);
}
