/*
 * Registers Level_50 under Level_49 with no fields of its own.
 */
#include "levels/level_50.h"

ZEN_REGISTER(Level_50, Level_49) {}
