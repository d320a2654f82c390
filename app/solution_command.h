#pragma once
// `zentrovo solution export --level N`: the best kept winning stroke of level N as one line
// of text. `zentrovo solution verify CODE`: replays a code headless on the screen it was
// drawn on and prints WIN or LOSE with the level, the stroke's length, the stars and the
// time from the level's load to the verdict; status 0 only for a win.
#include <string>

#include "app/level_runner.h"
#include "app/program_options.h"
#include "core/solution.h"

namespace app {

struct SolutionVerdict {
  LevelRunResult run;
  float length = 0;
  int stars = 0;
  double seconds = 0;  ///< from the level's load to the verdict
};

/// Plays `solution` on its level in a fresh headless session; `dataDir` must be empty.
SolutionVerdict VerifySolution(const Solution& solution, const std::string& dataDir);

int RunSolutionCommand(const ProgramOptions& options);

}  // namespace app
