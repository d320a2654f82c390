/*
 * Prints the best kept stroke of a level as a code, or replays a code and prints the verdict.
 * Export reads the player's store, while Verify decodes the text and hands it to VerifySolution,
 * which plays it in a session of its own. That replay depends on order: the level is loaded at the
 * recorded frame phase, the stroke is queued, and only then do frames run until the outcome is
 * known.
 */
#include "app/solution_command.h"

#include <cstdio>
#include <iostream>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/stroke_replay.h"
#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/resources.h"
#include "settings/level_records.h"

namespace app {
namespace {

/// Seconds of play after the stroke's release before a level counts as undecided.
constexpr double kVerdictSeconds = 15;

int Export(const ProgramOptions& o) {
  if (!engine::PlayerPrefs::Open(o.dataDir + "/prefs.db")) {
    std::cerr << "zentrovo: cannot open the store in " << o.dataDir << "\n";
    return 2;
  }
  std::optional<Solution> best = LevelRecords::BestSolution(o.level);
  // Closed before the result is tested, so both ways out leave the store closed.
  engine::PlayerPrefs::Close();
  if (!best) {
    std::cerr << "zentrovo: level " << o.level << " has no kept solution\n";
    return 1;
  }
  std::cout << best->Encode() << "\n";
  return 0;
}

// Returns 2 for a code that does not decode or names a missing level, 1 for an error or anything
// but a win, and 0 for a win.
int Verify(const ProgramOptions& o) {
  std::string why;
  std::optional<Solution> s = Solution::Decode(o.solutionCode, &why);
  if (!s) {
    std::cerr << "zentrovo: " << why << "\n";
    return 2;
  }
  if (s->level > 96 || !engine::Resources::Exists("Levels/Level_" + std::to_string(s->level))) {
    std::cerr << "zentrovo: the code is for level " << s->level << ", which does not exist\n";
    return 2;
  }
  RunDirs dirs;
  engine::log::SetStderrEnabled(false);  // the verdict is the one line this prints
  SolutionVerdict v = VerifySolution(*s, dirs.Next());
  engine::log::SetStderrEnabled(true);
  if (v.run.outcome == LevelRunResult::Outcome::Error) {
    std::cerr << "zentrovo: " << v.run.error << "\n";
    return 1;
  }
  const bool win = v.run.outcome == LevelRunResult::Outcome::Win;
  // VerifySolution rates the stroke's length whatever the outcome, so the stars are set to 0 here
  // unless the level was won.
  std::printf("%s level %d length %.2f stars %d time %.2f s\n", win ? "WIN" : "LOSE", s->level,
              v.length, win ? v.stars : 0, v.seconds);
  return win ? 0 : 1;
}

}  // namespace

SolutionVerdict VerifySolution(const Solution& solution, const std::string& dataDir) {
  SolutionVerdict v;
  std::string error;
  auto session = StartSessionAt(solution.level, dataDir, 1,
                                {solution.screenWidth, solution.screenHeight}, &error);
  GameController* gc = GameController::instance.Get();
  if (!session || !gc || !gc->currentLevel) {
    v.run.outcome = LevelRunResult::Outcome::Error;
    // Without a session the reason is already in error; with one, the controller or its level is
    // what is missing.
    v.run.error = session ? "level " + std::to_string(solution.level) + " did not load" : error;
    return v;
  }
  engine::Runtime& rt = session->runtime();
  // The load again at the frame phase it had, so the physics steps fall as they did.
  if (gc->loadedLevelFrame % Solution::FramePhases != solution.loadPhase) {
    while (rt.scene().clock.frameCount % Solution::FramePhases != solution.loadPhase) rt.RunFrame();
    gc->LoadLevel(solution.level);
  }
  StrokeReplay* replay = StrokeReplay::instance.Get();
  if (!replay) {
    v.run.outcome = LevelRunResult::Outcome::Error;
    v.run.error = "the main scene has no stroke replay";
    return v;
  }
  replay->Play(solution);
  // Taken after any reload, so the frames spent waiting for the phase count neither towards the
  // limit nor in the reported seconds.
  const double loadTime = rt.scene().clock.time;
  // The stroke is timed at 60 points a second: a start at frame 30 with 90 points takes 2 s, so
  // the limit is 17 s after the load.
  const double limit =
      loadTime + (solution.startFrame + solution.points.size()) / 60.0 + kVerdictSeconds;
  v.run = RunUntilDecided(*session, limit);
  // If the level is gone by the verdict, length and stars stay 0.
  if (Level* level = gc->currentLevel.Get()) {
    v.length = level->dist;
    v.stars = LevelStars::For(level->dist, LevelStars::ParOf(*level));
  }
  v.seconds = v.run.time - loadTime;
  return v;
}

int RunSolutionCommand(const ProgramOptions& options) {
  return options.solutionExport ? Export(options) : Verify(options);
}

}  // namespace app
