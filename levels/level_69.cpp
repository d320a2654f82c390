/*
 * Update pours copies from the level's creation until isPlay or one of this level's own outcome
 * flags is set. LevelAction adds the scenery swap with the freeze check at 0.3 s and the 3.5 s
 * deadline.
 */
#include "levels/level_69.h"

#include "levels/steps.h"

using namespace steps;

namespace {
// A period of 0.05 s asks for about 20 copies a second.
constexpr float kDropPeriod = 0.05f;  ///< seconds between two copies
}

void Level_69::LevelAction() {
  Level::LevelAction();
  isRun = true;
  After(this, 3.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
  After(this, 0.3f, [this] {
    Show(ob1);
    Hide(water);
    FreezeCheck(*this);
  });
}

void Level_69::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    ShowPoseWin();
    isWin = true;
    isRun = true;
  });
}

void Level_69::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    ShowPoseLose();
    isLose = true;
    isRun = true;
  });
}

void Level_69::Update() {
  // Here isWin names Level_69's member, which hides the base one.
  if (isPlay || isWin || isLose) return;
  Spawner(*this, t, kDropPeriod, ob, parent);
}

ZEN_REGISTER(Level_69, Level) {
  type.Field("ob", &Level_69::ob);
  type.Field("parent", &Level_69::parent);
  type.Field("t", &Level_69::t);
  type.Field("ob1", &Level_69::ob1);
  type.Field("water", &Level_69::water);
  type.Field("isRun", &Level_69::isRun);
  type.Field("isWin", &Level_69::isWin);
  type.Field("isLose", &Level_69::isLose);
}
