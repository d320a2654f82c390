#pragma once
// The lazy-player probe: the strokes a player tries before thinking, built from each level's
// own layout, and the near misses of its hint. A level is a puzzle when lazy strokes lose and
// almost-right strokes mostly lose too.
#include <string>
#include <vector>

#include "app/level_runner.h"
#include "app/program_options.h"

namespace app {

struct ProbeStroke {
  std::string name;
  std::vector<engine::Vec2> points;  ///< world points
};

/// The lazy strokes of a level: lines across at several heights, both diagonals, verticals,
/// a short dab, a U, an arch and a zigzag (in level coordinates, scaled with its content),
/// and around each character a circle, a roof, a wall in front and a line through it. At
/// least 20 strokes.
std::vector<ProbeStroke> LazyStrokes(const LevelLayout& layout);

/// The near misses of a hint: cut short at either end, shifted 0.5 units each way.
std::vector<ProbeStroke> NearMisses(const std::vector<engine::Vec2>& hint);

/// Strokes close to the hint, nearer than the near misses: shifted by 0.1 to 0.4 units in
/// eight directions, and cut by 10 % and 20 % at either end (36 strokes).
std::vector<ProbeStroke> ToleranceStrokes(const std::vector<engine::Vec2>& hint);

/// How hard a level is, measured: the share of the strokes around the hint (tolerance
/// strokes and near misses) that lose, which is how exactly the idea has to be drawn, with a
/// fifth of the weight on the share of lazy strokes that lose. 0 to 100.
struct Difficulty {
  int closeRuns = 0, closeLosses = 0;  ///< tolerance strokes and near misses
  int lazyRuns = 0, lazyLosses = 0;
  double Score() const;
};

/// The goals every level meets.
struct ProbeGoals {
  static constexpr int kMaxLazyWinsPerLevel = 2;
  /// At most 5 % of the lazy strokes win over all levels.
  static bool LazyShareOk(int wins, int runs) { return wins * 20 <= runs; }
  /// At least two thirds of the near misses lose over all levels.
  static bool NearMissShareOk(int losses, int runs) { return losses * 3 >= runs * 2; }
  /// The drawing tutorials, where almost any stroke is meant to win.
  static bool IsTutorial(int level) { return level == 1 || level == 2; }
};

/// `zentrovo autoplay --lazy`: per level, how many lazy strokes win and which, how many near
/// misses lose and which win; a summary line over the levels that are puzzles (not the
/// tutorials). Status 1 when a goal is missed; levels named by --known-failing are reported
/// but not counted. With --difficulty it also plays the tolerance strokes and prints each
/// level's difficulty, then the puzzles in their order of play with the steps where the
/// difficulty falls.
int RunLazyProbe(const ProgramOptions& options);

}  // namespace app
