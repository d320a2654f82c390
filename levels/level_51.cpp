/*
 * Reuses Level_42's Run, passing 0.8 s for the freeze check.
 */
#include "levels/level_51.h"

void Level_51::LevelAction() { Run(0.8f); }

ZEN_REGISTER(Level_51, Level_42) {}
