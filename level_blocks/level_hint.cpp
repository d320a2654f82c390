/*
 * Registers the checkpoint's pass flag; its behaviour is inline in the header.
 */
#include "level_blocks/level_hint.h"

ZEN_REGISTER(LevelHint, engine::Component) { type.Field("pass", &LevelHint::pass); }
