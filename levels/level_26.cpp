#include "levels/level_26.h"

#include "engine/physics/capsule_collider.h"
#include "levels/steps.h"

using namespace steps;

namespace {
/// A fallen character: its capsules no longer block anything and its body stays put.
void Pin(const engine::Handle<engine::SkeletonAnimation>& skel) {
  engine::GameObject* o = ObjectOf(skel);
  if (!o) return;
  for (auto* capsule : o->GetComponentsInChildren<engine::CapsuleCollider2D>(true))
    capsule->isTrigger = true;
  if (engine::RigidBody2D* rb = BodyOf(skel)) rb->SetConstraints(true, true, true);
}
}  // namespace

void Level_26::LevelActionUp() {
  Dynamic(skel);
  Dynamic(skel1);
}

void Level_26::LevelAction() {
  After(this, 2, [this] {
    if (isTriggerLose) return;
    Hide(skel);
    Hide(skel1);
    ShowPoseWin();
    CheckWin();
  });
}

// No base verdict: the time-out's CheckWin ends the level, so a loss may still follow.
void Level_26::LevelActionWin() {
  Hide(skel);
  Hide(skel1);
  ShowPoseWin();
}

void Level_26::LevelActionLose() {
  Level::LevelActionLose();
  ShowPoseLose();
  Animate(skel, "z-26-lose");
  Animate(skel1, "z-26-lose");
  Pin(skel);
  Pin(skel1);
}

ZEN_REGISTER(Level_26, Level) {
  type.Field("skel", &Level_26::skel);
  type.Field("skel1", &Level_26::skel1);
}
