#pragma once
// Plays one level headless from a fresh store and reports how and when it was decided.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace app {

struct LevelRunResult {
  enum class Outcome { Win, Lose, Undecided, Error } outcome = Outcome::Undecided;
  double time = 0;  ///< game seconds from the start of the run to the decision
  std::string error;
};

/// The screen a run plays on, in pixels (the headless default is 9:16).
struct RunScreen {
  int width = 1080, height = 1920;
};

struct StrokePlan {
  std::vector<engine::Vec2> points;  ///< world points; empty = the level's hint dots
  engine::Vec2 shift;                ///< added to every point
  double start = 0.5;                ///< seconds after the start of the run
  double duration = 0.6;             ///< seconds of drawing
};

/// Runs level `level` with one stroke, stopping as soon as the level is decided or after
/// `limit` seconds. `dataDir` must be an empty folder; it is used as the run's store.
LevelRunResult RunLevelOnce(int level, const StrokePlan& plan, const std::string& dataDir,
                            uint32_t seed, double limit = 12, RunScreen screen = {});

/// The hint path of a level (its hint dots in list order), read from a fresh load.
std::vector<engine::Vec2> HintPath(int level, const std::string& dataDir, RunScreen screen = {});

/// A short stroke in a corner of the view where nothing blocks or triggers, or empty.
std::vector<engine::Vec2> EmptyCornerStroke(int level, const std::string& dataDir,
                                            RunScreen screen = {});

const char* OutcomeName(LevelRunResult::Outcome o);

}  // namespace app
