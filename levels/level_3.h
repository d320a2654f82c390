#pragma once
// Level 3: the base class's behaviour only (checkpoints and the length budget decide).
#include "core/level.h"

class Level_3 : public Level {
  ZEN_COMPONENT(Level_3)
};
