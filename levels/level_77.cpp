/*
 * Between LevelAction and the first verdict, FixedUpdate moves each released body; run controls
 * that motion, while isRun separately guards the pose.
 */
#include "levels/level_77.h"

#include "levels/steps.h"

using namespace steps;

namespace {
constexpr float kPushPerStep = 0.03f;  ///< world units along x per physics step
}

void Level_77::LevelAction() {
  LogAction();
  Level::LevelAction();
  run = true;
  Release(rbs);
  After(this, 2.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_77::LevelActionWin() {
  Level::LevelActionWin();
  // Stops the push at the verdict, without waiting for the pose delay.
  run = false;
  After(this, kPoseDelay, [this] { LatchedPoseWin(*this, isRun); });
}

void Level_77::LevelActionLose() {
  Level::LevelActionLose();
  run = false;
  After(this, kPoseDelay, [this] { LatchedPoseLose(*this, isRun); });
}

void Level_77::FixedUpdate() {
  if (!run) return;
  // Each body advances 0.03 units a step, so 100 steps make 3 units.
  for (auto& rb : rbs) PhysicsMoveBy(rb, {kPushPerStep, 0});
}

ZEN_REGISTER(Level_77, Level) {
  type.Field("rbs", &Level_77::rbs);
  type.Field("run", &Level_77::run);
  type.Field("isRun", &Level_77::isRun);
}
