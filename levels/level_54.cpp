/*
 * Two routes lead to a verdict: a contact, judged by PassAllTrigger, and a 2 s timer that wins
 * unless a trigger loss was flagged.
 */
#include "levels/level_54.h"

#include "levels/steps.h"

using namespace steps;

void Level_54::LevelAction() {
  Dynamic(rig);
  After(this, 2, [this] {
    if (!isTriggerLose) LevelActionWin();
  });
  After(this, 0.8f, [this] { FreezeCheck(*this); });
}

void Level_54::LevelActionCollider() {
  if (PassAllTrigger()) {
    After(this, 0.15f, [this] { LevelActionWin(); });
    After(this, 0.2f, [this] { ShowPoseWin(); });
  } else {
    After(this, 0.35f, [this] {
      Hide(ob);
      Hide(ob1);
      ShowPoseLose();
      LevelActionLose();
    });
  }
}

void Level_54::LevelActionLose() {
  Level::LevelActionLose();
  // Covers losses that skip the contact branch too; after a contact loss it repeats the hides and
  // the pose.
  After(this, kPoseDelay, [this] {
    ShowPoseLose();
    Hide(ob);
    Hide(ob1);
  });
}

ZEN_REGISTER(Level_54, Level) {
  type.Field("rig", &Level_54::rig);
  type.Field("ob", &Level_54::ob);
  type.Field("ob1", &Level_54::ob1);
}
