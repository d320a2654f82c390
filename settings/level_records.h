#pragma once
// What the player achieved per level beyond passing it: the best star count and the kept
// winning strokes. Keys of our own beside the progress keys, never touching those:
//   "StarsLevel_N"      best stars of level N (1 to 3); absent until a win
//   "SolutionsLevel_N"  up to KeptSolutions entries "stars:code" separated by ';', best
//                       first (more stars, then a shorter stroke)
#include <optional>
#include <string>
#include <vector>

#include "core/solution.h"

struct LevelRecords {
  static constexpr const char* StarsPrefix = "StarsLevel_";
  static constexpr const char* SolutionsPrefix = "SolutionsLevel_";
  static constexpr int KeptSolutions = 3;

  struct Kept {
    int stars = 0;
    Solution solution;
  };

  /// Best stars of `level`, 0 before its first counted win.
  static int BestStars(int level);
  /// The kept solutions of `level`, best first; unreadable entries are skipped.
  static std::vector<Kept> Solutions(int level);
  static std::optional<Solution> BestSolution(int level);
  /// A win of `level` with `stars`: a better star count replaces a worse one, never the
  /// reverse; the stroke joins the kept ones in its rank (the worst falls off).
  static void RecordWin(int level, int stars, const Solution& stroke);
};
