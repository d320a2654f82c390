#pragma once
// Level 3: the base level's behaviour; the class exists so that scene files can name it.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_3 : public Level {
  ZEN_COMPONENT(Level_3)
};
