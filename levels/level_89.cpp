/*
 * Tags the stroke as the character and allows 2.5 s for a win. A win tweens the trolley's
 * position, while a loss hides objects and poses after a delay; isRun only keeps a repeated loss
 * from posing twice.
 */
#include "levels/level_89.h"

#include "core/tags.h"
#include "engine/tween/tweens.h"
#include "levels/steps.h"

using namespace steps;

void Level_89::LevelAction() {
  LogAction();
  Level::LevelAction();
  Tag(polyGon, tags::kCharacter);
  After(this, 2.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
}

void Level_89::LevelActionWin() {
  Level::LevelActionWin();
  // The base verdict already stands here, so missing references cost only the ride.
  if (!rbTrolley || !trolleyTargetPos) return;
  // The tween hands each value to the body as its next position, so the trolley
  // travels through the simulation instead of jumping.
  engine::Vec3 to = trolleyTargetPos->position();
  engine::DoVector(
      this,
      [this]() -> engine::Vec3 {
        // Checked again because the body may be gone by the time the tween asks.
        return rbTrolley ? engine::Vec3{rbTrolley->position(), 0} : engine::Vec3{};
      },
      [this](engine::Vec3 p) { PhysicsMove(rbTrolley, p.xy()); }, {to.x, to.y, 0}, kTrolleySeconds);
}

void Level_89::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    if (isRun) return;
    HideAll(offLoses);
    ShowPoseLose();
    isRun = true;
  });
}

ZEN_REGISTER(Level_89, Level) {
  type.Field("isRun", &Level_89::isRun);
  type.Field("rbTrolley", &Level_89::rbTrolley);
  type.Field("trolleyTargetPos", &Level_89::trolleyTargetPos);
  type.Field("offLoses", &Level_89::offLoses);
}
