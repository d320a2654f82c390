/*
 * Drops the prop, reacts to a contact with the win animation, and takes the win itself from a
 * timer that plays the same animation.
 */
#include "levels/level_44.h"

#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "levels/steps.h"

using namespace steps;

void Level_44::LevelActionUp() {
  After(this, 0.12f, [this] { Dynamic(rig); });
}

void Level_44::LevelAction() {
  After(this, 2.3f, [this] {
    if (isTriggerLose) return;
    Animate(skel, "z-44-win");
    CheckWin();
    Show(ob);
    WinClip(*this);
  });
}

// Gives no verdict, so a loss can still follow until the timer runs.
void Level_44::LevelActionCollider() {
  Animate(skel, "z-44-win");
  // An empty character or an absent collider is skipped; the two lookups are independent, so one
  // collider can change without the other.
  if (engine::GameObject* character = ObjectOf(skel)) {
    if (auto* capsule = character->GetComponent<engine::CapsuleCollider2D>())
      capsule->SetEnabled(false);
    if (auto* circle = character->GetComponent<engine::CircleCollider2D>())
      circle->SetEnabled(true);
  }
  Hide(ob1);
  WinClip(*this);
}

void Level_44::LevelActionLose() {
  Level::LevelActionLose();
  Hide(rig);
  ShowPoseLose();
}

ZEN_REGISTER(Level_44, Level) {
  type.Field("rig", &Level_44::rig);
  type.Field("skel", &Level_44::skel);
  type.Field("ob", &Level_44::ob);
  type.Field("ob1", &Level_44::ob1);
}
