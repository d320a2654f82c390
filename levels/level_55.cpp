/*
 * The stream in Update depends only on isPlay, so it runs before LevelAction as well; LevelAction
 * adds the freeze check and the 3.2 s deadline.
 */
#include "levels/level_55.h"

#include "levels/steps.h"

using namespace steps;

void Level_55::LevelAction() {
  After(this, 3.2f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
  After(this, 0.15f, [this] { FreezeCheck(*this); });
}

void Level_55::LevelActionWin() {
  Level::LevelActionWin();
  // Win and loss pass the same latch to their pose helpers.
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_55::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

void Level_55::Update() {
  if (!isPlay) Spawner(*this, t, kStreamPeriod, ob, parent);
}

ZEN_REGISTER(Level_55, Level) {
  type.Field("ob", &Level_55::ob);
  type.Field("parent", &Level_55::parent);
  type.Field("t", &Level_55::t);
  type.Field("isRun", &Level_55::isRun);
}
