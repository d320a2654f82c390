/*
 * Pouring needs both isK, set 0.3 s after LevelAction, and isPlay still false. The same callback
 * swaps the scenery and runs the freeze check, and a 3.2 s deadline loses unless a trigger has
 * won.
 */
#include "levels/level_59.h"

#include "levels/steps.h"

using namespace steps;

void Level_59::LevelAction() {
  isRun = true;
  After(this, 3.2f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
  After(this, 0.3f, [this] {
    isK = true;
    Show(ob1);
    Hide(water);
    FreezeCheck(*this);
  });
}

void Level_59::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_59::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

void Level_59::Update() {
  // No method here clears isK, so isPlay alone ends the stream.
  if (!isPlay && isK) Spawner(*this, t, kStreamPeriod, ob, parent);
}

ZEN_REGISTER(Level_59, Level) {
  type.Field("ob", &Level_59::ob);
  type.Field("parent", &Level_59::parent);
  type.Field("t", &Level_59::t);
  type.Field("ob1", &Level_59::ob1);
  type.Field("water", &Level_59::water);
  type.Field("isK", &Level_59::isK);
  type.Field("isRun", &Level_59::isRun);
}
