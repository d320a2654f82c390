// Levels 3 to 20 are puzzles: each one's hint wins, and the lazy strokes that used to win
// them (a line dropped across, a dab, a wall in front of the hero, a circle around him) lose,
// because the scene's checkpoints, lose areas and no-draw zones leave room only for the idea.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/lazy_probe.h"
#include "app/level_runner.h"

namespace level_puzzles_test {

using app::LevelRunResult;

struct PuzzleCase {
  int level;
  std::vector<std::string> formerWins;  ///< strokes of the probe that won before
};

LevelRunResult Play(int level, const std::vector<engine::Vec2>& points, app::RunDirs& dirs) {
  app::StrokePlan plan;
  plan.points = points;
  return app::RunLevelOnce(level, plan, dirs.Next(), 1);
}

TEST(LevelPuzzles, HintWinsAndFormerLazyWinsLose) {
  const PuzzleCase cases[] = {
      {3, {"across y+2.0", "arch", "across y+1.5"}},
      {5, {"dab", "vertical x-0.6", "across y-2.4", "circle around hero"}},
      {7, {"across y-0.2", "diagonal down", "U", "wall in front of hero", "roof over hero"}},
      {9, {"diagonal up"}},  // leaning on the higher ledge, its foot stands off the ground
      {11, {"dab", "across y-0.2", "U", "wall in front of hero", "circle around hero"}},
      {12, {"across y-1.3", "U", "circle around hero", "diagonal up"}},
      {14, {"across y+0.9", "across y-1.3", "U", "arch"}},
      {16, {"across y-2.4", "vertical x+0.6", "arch", "circle around hero"}},
      {19, {"diagonal up", "arch", "circle around hero", "zigzag"}},
      {20,
       {"wall in front of hero", "vertical x-1.8", "U", "arch", "circle around hero",
        "diagonal down"}},
  };
  app::RunDirs dirs;
  for (const PuzzleCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_STREQ(app::OutcomeName(Play(c.level, {}, dirs).outcome), "WIN") << "the hint";
    std::vector<app::ProbeStroke> lazy = app::LazyStrokes(app::ReadLayout(c.level, dirs.Next()));
    for (const std::string& name : c.formerWins) {
      auto it = std::find_if(lazy.begin(), lazy.end(),
                             [&](const app::ProbeStroke& s) { return s.name == name; });
      ASSERT_NE(it, lazy.end()) << name;
      // Lost, or not even drawable where a no-draw zone covers it.
      EXPECT_STRNE(app::OutcomeName(Play(c.level, it->points, dirs).outcome), "WIN") << name;
    }
  }
}

// Almost-right strokes that used to win: the hint cut short or shifted by half a unit.
TEST(LevelPuzzles, FormerNearMissWinsLose) {
  const PuzzleCase cases[] = {
      // The stars sit at both ends of the gap: a line too short or off to one side misses one.
      {6,
       {"hint cut at the start", "hint cut at the end", "hint shifted x+0.5",
        "hint shifted x-0.5"}},
      {10, {"hint shifted x+0.5"}},  // the ball came to rest short of the basket
      // The icicles hang over the shelter's corners: a shelter shifted sideways leaves one
      // over its sloping end, where it slides off onto a friend.
      {14, {"hint shifted x+0.5", "hint shifted x-0.5"}},
      // The egg hung on the stroke until the time-out; now the lane to the nest is narrow.
      {12, {"hint shifted x-0.5", "hint shifted y+0.5", "hint shifted y-0.5"}},
      // The cart rolls on down the slope after the contact: only a chock pinned through both
      // stars holds it, a short or low one is shoved over the broken end.
      {16, {"hint cut at the start", "hint cut at the end", "hint shifted y-0.5"}},
      // The outer gold stars sit at the edges of the box the line falls through, and the line
      // is drawn in the slot between two no-draw zones.
      {17,
       {"hint cut at the start", "hint cut at the end", "hint shifted y-0.5",
        "hint shifted y+0.5"}},
      // The stars sit at both ends of the ramp, by the pipe and under the bell: a ramp cut
      // short or laid off to one side misses one, and the bell then does not stop him.
      {20, {"hint cut at the end", "hint shifted x-0.5", "hint shifted y-0.5"}},
  };
  app::RunDirs dirs;
  for (const PuzzleCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    EXPECT_STREQ(app::OutcomeName(Play(c.level, {}, dirs).outcome), "WIN") << "the hint";
    std::vector<app::ProbeStroke> near = app::NearMisses(app::HintPath(c.level, dirs.Next()));
    for (const std::string& name : c.formerWins) {
      auto it = std::find_if(near.begin(), near.end(),
                             [&](const app::ProbeStroke& s) { return s.name == name; });
      ASSERT_NE(it, near.end()) << name;
      EXPECT_STRNE(app::OutcomeName(Play(c.level, it->points, dirs).outcome), "WIN") << name;
    }
  }
}

TEST(LevelPuzzles, AThinWallStopsLevel9sWalkerInsteadOfThrowingHimToTheFlag) {
  app::RunDirs dirs;
  LevelRunResult r = Play(9, {{-0.8f, -0.74f}, {-0.8f, -2.54f}}, dirs);
  EXPECT_STREQ(app::OutcomeName(r.outcome), "LOSE");
}

}  // namespace level_puzzles_test
