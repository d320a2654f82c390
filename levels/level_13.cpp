/*
 * Registers a level type that adds no fields or behaviour.
 */
#include "levels/level_13.h"

ZEN_REGISTER(Level_13, Level) {}
