// Every level's own winning stroke, kept as a code, wins again when the code is replayed in
// a fresh session: the same verdict at the same time after the load.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/game_session.h"
#include "app/level_runner.h"
#include "app/solution_command.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "core/stroke_recorder.h"
#include "engine/log/log.h"
#include "engine/scene/resources.h"

namespace solutions_all_levels_test {

// Plays each level's hint stroke to a win, turns the recorded stroke into a text code and verifies
// that code in a second session. Only the code passes from the first session to the second, so
// whatever the replay needs must be inside it. Each run takes its own folder from RunDirs, and
// levels without a resource are skipped.
TEST(SolutionsOfEveryLevel, TheHintWinKeptAsACodeWinsAgain) {
  engine::log::SetStderrEnabled(false);
  app::RunDirs dirs;
  int checked = 0;
  for (int level = 1; level <= 96; ++level) {
    if (!engine::Resources::Exists("Levels/Level_" + std::to_string(level))) continue;
    std::string error;
    auto session = app::StartSessionAt(level, dirs.Next(), 1, {}, &error);
    ASSERT_TRUE(session) << level << ": " << error;
    ASSERT_TRUE(session->runtime().script().Parse(R"({"t":0.5,"stroke":"hint","duration":0.6})",
                                                  "test", &error))
        << error;
    const double loaded = 0;
    app::LevelRunResult first = app::RunUntilDecided(*session, 20);
    // A hint that does not win within 20 s is passed over without a failure, so the count checked
    // at the end guards against a run that verified nothing.
    if (first.outcome != app::LevelRunResult::Outcome::Win) continue;  // the probes' concern
    ASSERT_TRUE(StrokeRecorder::instance) << level;
    std::optional<Solution> kept = StrokeRecorder::instance->LastStroke();
    ASSERT_TRUE(kept) << "level " << level << ": the winning stroke was kept";
    const std::string code = kept->Encode();
    // The first session ends before the verification starts its own.
    session.reset();

    std::string why;
    std::optional<Solution> decoded = Solution::Decode(code, &why);
    ASSERT_TRUE(decoded) << level << ": " << why;
    app::SolutionVerdict again = app::VerifySolution(*decoded, dirs.Next());
    EXPECT_EQ(again.run.outcome, app::LevelRunResult::Outcome::Win) << "level " << level;
    // The tolerance is far below one frame, so a replay decided a single frame later fails.
    EXPECT_NEAR(again.seconds, first.time - loaded, 1e-6) << "level " << level;
    ++checked;
  }
  std::printf("%d levels: the kept hint win verified\n", checked);
  EXPECT_GT(checked, 0);
  engine::log::SetStderrEnabled(true);
}

}  // namespace solutions_all_levels_test
