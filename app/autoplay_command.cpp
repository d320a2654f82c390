/*
 * Plays the levels of a range through RunLevelOnce and turns the results into a verdict per level.
 * A checked level gets a hint run, an identical repeat and a corner run, plus six variants of the
 * hint with --robust. Whatever falls short adds a line to that level's problem list, and an empty
 * list is what makes it pass. IsKnownFailing then picks the counter for a failed level, and the
 * counters give the summary and the exit status. With --lazy, RunLazyProbe replaces all of this.
 */
#include "app/autoplay_command.h"

#include <cstdio>
#include <string>

#include "app/lazy_probe.h"
#include "app/level_runner.h"
#include "engine/log/log.h"
#include "engine/scene/resources.h"

namespace app {
namespace {

std::string Describe(const LevelRunResult& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s at %.2f s", OutcomeName(r.outcome), r.time);
  return r.outcome == LevelRunResult::Outcome::Error ? std::string("ERROR ") + r.error : buf;
}

}  // namespace

int RunAutoplay(const ProgramOptions& o) {
  if (o.lazy) return RunLazyProbe(o);
  engine::log::SetStderrEnabled(false);
  RunDirs dirs;
  const RunScreen screen{o.width, o.height};
  // Checked levels are played and pass, fail, or fail while known failing (reported, not held
  // against the run); a requested level that does not exist is missing, counted apart.
  int checked = 0, failed = 0, knownFailed = 0, missing = 0;
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    // A gap in the default range is skipped without a word; a gap in a range given with --levels
    // is reported and makes the status 1.
    if (!engine::Resources::Exists("Levels/Level_" + std::to_string(level))) {
      if (o.levelsGiven) {
        std::printf("Level %d: MISSING\n", level);
        ++missing;
      }
      continue;
    }
    ++checked;
    std::vector<std::string> problems;
    StrokePlan hint;
    LevelRunResult first = RunLevelOnce(level, hint, dirs.Next(), o.seed, kRunLimit, screen);
    if (first.outcome != LevelRunResult::Outcome::Win)
      problems.push_back("hint gives " + Describe(first));

    LevelRunResult again = RunLevelOnce(level, hint, dirs.Next(), o.seed, kRunLimit, screen);
    // Times are compared exactly, so a drift too small for the two decimals Describe prints still
    // counts.
    if (again.outcome != first.outcome || again.time != first.time)
      problems.push_back("second run differs (" + Describe(again) + ")");

    StrokePlan corner;
    corner.inEmptyCorner = true;
    corner.duration = 0.2;
    LevelRunResult lose = RunLevelOnce(level, corner, dirs.Next(), o.seed, kRunLimit, screen);
    std::string cornerText = kNoEmptyCorner;
    // Other errors take the else branch and fail there too, because they are not Lose.
    if (lose.outcome == LevelRunResult::Outcome::Error && lose.error == kNoEmptyCorner) {
      problems.push_back("no empty corner for a losing stroke");
    } else {
      cornerText = Describe(lose);
      if (lose.outcome != LevelRunResult::Outcome::Lose)
        problems.push_back("corner stroke gives " + cornerText);
    }

    int robustWins = 0, robustRuns = 0;
    if (o.robust) {
      struct Variant {
        const char* name;
        engine::Vec2 shift;
        double durationScale;
      } variants[] = {{"x+0.15", {0.15f, 0}, 1}, {"x-0.15", {-0.15f, 0}, 1},
                      {"y+0.15", {0, 0.15f}, 1}, {"y-0.15", {0, -0.15f}, 1},
                      {"half speed", {0, 0}, 2}, {"double speed", {0, 0}, 0.5}};
      for (const Variant& v : variants) {
        StrokePlan p;
        p.shift = v.shift;
        // The scale applies to time, not speed: a 0.4 s hint lasts 0.8 s at half speed and 0.2 s
        // at double speed.
        p.duration = hint.duration * v.durationScale;
        LevelRunResult r = RunLevelOnce(level, p, dirs.Next(), o.seed, kRunLimit, screen);
        ++robustRuns;
        if (r.outcome == LevelRunResult::Outcome::Win)
          ++robustWins;
        else
          problems.push_back(std::string(v.name) + " gives " + Describe(r));
      }
    }

    std::string line =
        "Level " + std::to_string(level) + ": hint " + Describe(first) + "; corner " + cornerText;
    if (o.robust)
      line += "; robust " + std::to_string(robustWins) + "/" + std::to_string(robustRuns);
    const bool known = IsKnownFailing(o, level);
    line += problems.empty() ? "; ok" : known ? "; failed, known failing" : "; FAILED";
    std::printf("%s\n", line.c_str());
    for (auto& p : problems) std::printf("    %s\n", p.c_str());
    if (!problems.empty()) ++(known ? knownFailed : failed);
  }
  std::printf("%d levels checked, %d passed, %d failed, %d known failing, %d missing\n", checked,
              checked - failed - knownFailed, failed, knownFailed, missing);
  std::fflush(stdout);
  // Known failures leave the status at 0, but a run that found no level to check returns 1.
  return failed == 0 && missing == 0 && checked > 0 ? 0 : 1;
}

}  // namespace app
