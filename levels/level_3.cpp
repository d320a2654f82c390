/*
 * Registers Level_3 under Level with no fields of its own.
 */
#include "levels/level_3.h"

ZEN_REGISTER(Level_3, Level) {}
