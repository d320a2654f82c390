/*
 * Pulls rb toward targetPos in Update while the level named by lvMe has isRun set. LevelAction
 * raises this level's own flag and either delayed pose clears it, which steers this body only if
 * lvMe points back here.
 */
#include "levels/level_92.h"

#include "core/tags.h"
#include "engine/scene/game_object.h"
#include "engine/time/clock.h"
#include "levels/steps.h"

using namespace steps;

void Level_92::LevelAction() {
  Level::LevelAction();
  isRun = true;
  Tag(polyGon, tags::kBox);
  LogAction();
  After(this, 2.5f, [this] {
    if (!isTriggerWin) LevelActionLose();
  });
}

void Level_92::LevelActionWin() {
  Level::LevelActionWin();
  After(this, kPoseDelay, [this] {
    HideAll(offWin);
    ShowPoseWin();
    isRun = false;
  });
}

void Level_92::LevelActionLose() {
  Level::LevelActionLose();
  After(this, kPoseDelay, [this] {
    HideAll(offLose);
    // With no lvMe the objects are still shown, under the parent they already have.
    engine::Transform* home = lvMe ? lvMe->transform() : nullptr;
    for (auto& o : showLose) {
      if (!o) continue;
      if (home) o->transform()->SetParent(home, true);
      o->SetActive(true);
    }
    ShowPoseLose();
    isRun = false;
  });
}

void Level_92::Update() {
  // At speed 4 a 0.02 s frame allows a step of 0.08 units; with lvMe empty no move is requested.
  if (lvMe && lvMe->isRun) PhysicsMoveToward(rb, targetPos, speed * engine::Time::deltaTime());
}

ZEN_REGISTER(Level_92, Level) {
  type.Field("isRun", &Level_92::isRun);
  type.Field("lvMe", &Level_92::lvMe);
  type.Field("rb", &Level_92::rb);
  type.Field("targetPos", &Level_92::targetPos);
  type.Field("speed", &Level_92::speed);
  type.Field("offWin", &Level_92::offWin);
  type.Field("offLose", &Level_92::offLose);
  type.Field("showLose", &Level_92::showLose);
}
