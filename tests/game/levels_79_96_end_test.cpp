// The end of the game played on the real scenes of levels 95 and 96 through the real main
// scene and real taps: winning 95 stores the last frontier and WinAllKey and Next loads 96;
// winning 96 keeps the frontier and Next wraps to the level list at level 1; a skip of 96
// does the same without WinAllKey. The game ships a scene for every level number.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/level.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "settings/section_settings.h"
#include "tests/game/screens_support.h"
#include "tests/support/game_fixture.h"

namespace screens_test {
namespace levels_79_96_end_test {

std::string Tap(double t, const std::string& path) {
  return R"({"t":)" + std::to_string(t) + R"(,"tap":")" + path + R"("})";
}
std::string Snap(double t, const std::string& label) {
  return R"({"t":)" + std::to_string(t) + R"(,"snapshot":")" + label + R"("})";
}
std::string CloseAd(double t) { return R"({"t":)" + std::to_string(t) + R"(,"ad":"close"})"; }

const char* const kHint = R"({"t":1,"stroke":"hint","duration":0.6})";
// A short stroke high in the left corner, away from everything of level 96.
const char* const kMiss = R"({"t":1,"stroke":[[-2.55,3.3],[-2.05,3.3]],"duration":0.2})";

struct Step {
  std::string snapshot;
  std::vector<std::string> screens;
  int level;                         ///< loaded level scene, 0 for none
  std::map<std::string, int> prefs;  ///< -1: not stored
};

struct EndCase {
  std::string name;
  int start;  ///< the stored current level and frontier; the first launch plays it
  std::vector<std::string> input;
  std::vector<Step> steps;
  std::string log;  ///< a line the run must write
};

// Level 95 is won about 3.5 s into the run and its popup opens at about 7.1 s; level 96's
// walker reaches the flag at about 3.8 s (popup about 7.3 s); the missed stroke on 96 loses
// at about 3.4 s (popup about 5.9 s). Next and Skip answer a second after their popup opens.
const EndCase kEnds[] = {
    {"Win95StoresTheLastFrontierAndNextLoads96",
     95,
     {kHint, Snap(8.2, "popup"), Tap(8.3, "WinPopup/Next"), Snap(9.8, "after")},
     {{"popup",
       {"WinPopup"},
       95,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", 1}}},
      {"after",
       {"GamePlay"},
       96,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", 1}}}},
     "Load 96"},
    {"Win96KeepsTheFrontierAndNextOpensTheListAtLevel1",
     96,
     {kHint, Snap(8.5, "popup"), Tap(8.6, "WinPopup/Next"), Snap(10, "after")},
     {{"popup",
       {"WinPopup"},
       96,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", 1}}},
      {"after",
       {"ListLevel"},
       0,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 1}, {"WinAllKey", 1}}}},
     "fix"},
    {"Skip96OpensTheListAtLevel1WithoutWinAll",
     96,
     {kMiss, Snap(7.2, "popup"), Tap(7.3, "LosePopup/Skip"), CloseAd(8.5), Snap(9.5, "after")},
     {{"popup",
       {"LosePopup"},
       96,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", -1}}},
      {"after",
       {"ListLevel"},
       0,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 1}, {"WinAllKey", -1}}}},
     ""},
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class GameEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameEnd, PlaysFromTheRealScenes) {
  const EndCase& c = GetParam();
  ASSERT_TRUE(engine::Resources::Exists("Levels/Level_" + std::to_string(c.start)));
  GameRun run;
  run.prefs = {{"CurrentLevelKey", c.start}, {"LastLevelKey", c.start}};
  run.input = c.input;
  double end = 0;
  for (auto& line : c.input) end = std::max(end, nlohmann::json::parse(line)["t"].get<double>());
  ASSERT_TRUE(run.Run(end + 0.1));
  for (const Step& s : c.steps) {
    SCOPED_TRACE("snapshot " + s.snapshot);
    const engine::trace::Record* snap = Snapshot(run, s.snapshot);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(Screens(*snap), s.screens);
    EXPECT_EQ((*snap)["level"].get<int>(), s.level);
    for (auto& [key, value] : s.prefs) EXPECT_EQ(Pref(*snap, key), value) << key;
  }
  if (!c.log.empty()) {
    EXPECT_TRUE(run.HasLog(c.log)) << c.log;
  }
  EXPECT_EQ(Errors(run), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Paths, GameEnd, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return info.param.name; });

// Loading stops at the last level, so every number up to it needs its scene and none past it
// may exist; the paths above rely on the real scenes of the last two.
TEST(LevelSet, EveryLevelNumberHasItsSceneAndNoneFollows) {
  std::vector<int> broken;
  for (int n = 1; n <= SectionSettings::TotalLevel; ++n) {
    testing_support::GameFixture fx;
    auto roots = engine::SceneLoader::Load(fx.scene(), "Levels/Level_" + std::to_string(n));
    if (roots.size() != 1 || !roots[0]->GetComponent<Level>()) broken.push_back(n);
  }
  EXPECT_EQ(broken, std::vector<int>{}) << "levels without a loadable scene";
  EXPECT_FALSE(
      engine::Resources::Exists("Levels/Level_" + std::to_string(SectionSettings::TotalLevel + 1)));
}

}  // namespace levels_79_96_end_test
}  // namespace screens_test
