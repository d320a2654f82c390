#pragma once
// Level 13: the base class's behaviour only (checkpoints and the length budget decide).
#include "core/level.h"

class Level_13 : public Level {
  ZEN_COMPONENT(Level_13)
};
