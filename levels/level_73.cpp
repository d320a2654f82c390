/*
 * Two bodies close in from FixedUpdate between 0.3 s and a verdict, while isK latches the outcome
 * for contacts and losses.
 */
#include "levels/level_73.h"

#include "levels/steps.h"

using namespace steps;

namespace {
constexpr float kClosePerStep = 0.02f;  ///< world units along x per physics step
}

void Level_73::LevelAction() {
  Level::LevelAction();
  if (body) body->gravityScale = 0;
  After(this, 2.5f, [this] {
    if (isTriggerLose) return;
    LevelActionWin();
    isK = true;
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
  After(this, 0.3f, [this] { isRun = true; });
}

void Level_73::LevelActionCollider() {
  Level::LevelActionCollider();
  if (!PassAllTrigger()) return;
  isRun = false;
  if (isK) return;
  // Set now rather than in the callback, so contacts during kPoseDelay cannot queue another win.
  isK = true;
  After(this, kPoseDelay, [this] {
    ShowPoseWin();
    LevelActionWin();
  });
}

void Level_73::LevelActionLose() {
  Level::LevelActionLose();
  if (isK) return;
  isK = true;
  DelayedPoseLose(*this);
}

void Level_73::FixedUpdate() {
  if (!isRun || isTriggerWin || isTriggerLose || isPlay) return;
  // The two moves narrow the gap by 0.04 units a step, so 10 steps bring the bodies 0.4 units
  // closer.
  PhysicsMoveBy(ob, {kClosePerStep, 0});
  PhysicsMoveBy(ob1, {-kClosePerStep, 0});
}

ZEN_REGISTER(Level_73, Level) {
  type.Field("ob", &Level_73::ob);
  type.Field("ob1", &Level_73::ob1);
  type.Field("isRun", &Level_73::isRun);
  type.Field("isK", &Level_73::isK);
}
