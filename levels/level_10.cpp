/*
 * Gives the finished stroke one of two outcomes: a passed one acts on the prop at once.
 */
#include "levels/level_10.h"

#include "levels/steps.h"

using namespace steps;

void Level_10::LevelAction() {
  if (PassAllTrigger()) {
    Dynamic(coll);
    MoveToward(coll, pos, kNudge);
    return;
  }
  // Reached only when a checkpoint was missed; the failed look follows after 0.3 s.
  After(this, 0.3f, [this] {
    LoseClip(*this);
    Hide(obj);
    Show(obj1);
    Hide(nc);
    Show(nc1);
  });
}

ZEN_REGISTER(Level_10, Level) {
  type.Field("coll", &Level_10::coll);
  type.Field("pos", &Level_10::pos);
  type.Field("obj", &Level_10::obj);
  type.Field("obj1", &Level_10::obj1);
  type.Field("nc", &Level_10::nc);
  type.Field("nc1", &Level_10::nc1);
}
