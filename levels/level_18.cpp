/*
 * Delays the freeze check by 0.1 s and the strokes' move after a win by 1 s.
 */
#include "levels/level_18.h"

#include "levels/steps.h"

using namespace steps;

void Level_18::LevelAction() {
  After(this, 0.1f, [this] { FreezeCheck(*this); });
}

void Level_18::LevelActionWin() {
  Level::LevelActionWin();
  After(this, 1, [this] { MoveTo(lineParent, Pos); });
}

ZEN_REGISTER(Level_18, Level) { type.Field("Pos", &Level_18::Pos); }
