#pragma once
// The sound sets the synthesizer makes.
#include <string>
#include <vector>

#include "dsp.h"

namespace synth {

struct Sound {
  std::string name;  ///< file name without extension
  Buffer buffer;
};

/// Short interface effects: tick, hint, button, play, select_level, next_page, draw, page_turn.
std::vector<Sound> MakeEffects();
/// Music loops: two each for the main menu, the level list and gameplay.
std::vector<Sound> MakeMusic();

}  // namespace synth
