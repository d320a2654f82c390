#pragma once
// Level 13: the base level's behaviour; the class exists so that scene files can name it.
#include "core/level.h"
#include "engine/scene/type_registry.h"

class Level_13 : public Level {
  ZEN_COMPONENT(Level_13)
};
