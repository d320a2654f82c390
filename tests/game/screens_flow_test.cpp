// The screen flow, headless through the real main scene and real taps: which screens are up,
// what is stored and which level and music play after each step of a player's way through
// the menus, the in-game screen and the result popups.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/level.h"
#include "settings/section_settings.h"
#include "tests/game/screens_support.h"

namespace screens_test {
namespace screens_flow_test {

// Starts at 1 s and draws the level's own hint line over half a second, so it needs no coordinates
// and wins level 3.
const char* const kHintStroke = R"({"t":1,"stroke":"hint","duration":0.5})";
// A short level line, half a unit long, drawn in 0.2 s; on level 3 it loses.
const char* const kLosingStroke = R"({"t":1,"stroke":[[-2.4,-1.6],[-1.9,-1.6]],"duration":0.2})";

// Builds one input line: Tap(0.5, "MainMenu/Play") gives {"t":0.500000,"tap":"MainMenu/Play"}. The
// path goes in unescaped, so it must hold no quotes or backslashes.
std::string Tap(double t, const std::string& path) {
  return R"({"t":)" + std::to_string(t) + R"(,"tap":")" + path + R"("})";
}
// The label must match the `snapshot` field of an Expect, which is how the test finds the record
// again.
std::string Snap(double t, const std::string& label) {
  return R"({"t":)" + std::to_string(t) + R"(,"snapshot":")" + label + R"("})";
}
// Closes the rewarded video. What it pays for, a skip or a hint, is expected in the snapshots
// after this line.
std::string CloseAd(double t) { return R"({"t":)" + std::to_string(t) + R"(,"ad":"close"})"; }

// What must hold at one snapshot. `level` and `current` can differ: the first is the loaded scene,
// the second the number the controller works with. After Next on level 95 a case expects current
// 96 while leaving the scene open with -1. Keys missing from `prefs` are not checked.
struct Expect {
  std::string snapshot;
  std::vector<std::string> screens;
  int level;                         ///< loaded level scene, 0 for none, -1 any
  std::map<std::string, int> prefs;  ///< -1: not stored
  std::string music = "";            ///< list of the latest track by the snapshot, "" any
  int current = -1;                  ///< GameController.currentLevelID, -1 any
};

// One path through the game: the stored values at launch, the timed input, and the state expected
// at its snapshots. The entries below are filled in by position, so a case that needs a late field
// must spell out the ones before it, as the `isWin` case does with an empty log and 0. New fields
// belong at the end.
struct FlowCase {
  std::string name;
  std::map<std::string, int> prefs;
  std::vector<std::string> input;
  std::vector<Expect> expect;
  std::string log = "";  ///< a line the run must write
  /// At 0.5 s the level in play counts as this level (0: as loaded), so that the ends of
  /// the sequence are played with a level scene that exists.
  int playAs = 0;
  // Makes Replay after a win load the following level: the case that sets it wins level 3 and
  // expects level 4, where the plain replay case gets level 3 again.
  bool isWin = false;  ///< at 0.5 s the level script sets isWin
};

// Timings of level 3: the hint stroke wins and its popup opens at about 6.05 s; the losing
// stroke's popup opens at about 4.75 s; buttonNext answers a second after that.
const FlowCase kFlows[] = {
    {"FirstLaunchGoesStraightIntoLevel1",
     {},
     {Snap(1.5, "s")},
     {{"s", {"GamePlay"}, 1, {{"FirstOpenKey", 0}}, "gameplay"}}},
    {"RelaunchShowsTheMainMenu",
     {{"FirstOpenKey", 0}},
     {Snap(1.5, "s")},
     {{"s", {"MainMenu"}, 0, {}, "menu"}}},
    {"RelaunchAtTheLastLevelOpensTheList",
     {{"FirstOpenKey", 0}, {"CurrentLevelKey", 96}, {"LastLevelKey", 96}},
     {Snap(1.5, "s")},
     {{"s", {"ListLevel"}, 0, {}, "select"}}},
    {"PlayStartsTheFrontierNotTheStoredLevel",
     {{"FirstOpenKey", 0}, {"LastLevelKey", 5}, {"CurrentLevelKey", 3}},
     {Tap(0.5, "MainMenu/Play"), Snap(2, "s")},
     {{"s", {"GamePlay"}, 5, {{"CurrentLevelKey", 3}, {"LastLevelKey", 5}}, "gameplay"}}},
    {"SelectLevelOpensTheList",
     {{"FirstOpenKey", 0}},
     {Tap(0.5, "MainMenu/SelectLevel"), Snap(2, "s")},
     {{"s", {"ListLevel"}, 0, {}, "select"}}},
    {"WinAtTheFrontierThenNext",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kHintStroke, Snap(7, "popup"), Tap(7.3, "WinPopup/Next"), Snap(9, "after")},
     {{"popup", {"WinPopup"}, 3, {{"LastLevelKey", 4}, {"CurrentLevelKey", 4}, {"WinAllKey", -1}}},
      {"after", {"GamePlay"}, 4, {{"LastLevelKey", 4}, {"CurrentLevelKey", 4}}, "gameplay"}}},
    {"WinOfAnOldLevelThenReplay",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 8}},
     {kHintStroke, Snap(7, "popup"), Tap(7.3, "WinPopup/Replay"), Snap(9, "after")},
     {{"popup", {"WinPopup"}, 3, {{"LastLevelKey", 8}, {"CurrentLevelKey", 4}}},
      {"after", {"GamePlay"}, 3, {{"LastLevelKey", 8}, {"CurrentLevelKey", 4}}, "gameplay"}}},
    {"WinThenSelectLevel",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kHintStroke, Tap(7.3, "WinPopup/SelectLevel"), Snap(9, "after")},
     {{"after", {"ListLevel"}, 0, {{"CurrentLevelKey", 4}}, "select"}}},
    {"LoseThenReplay",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kLosingStroke, Snap(5, "popup"), Tap(6, "LosePopup/Replay"), Snap(7.5, "after")},
     {{"popup", {"LosePopup"}, 3, {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}}},
      {"after", {"GamePlay"}, 3, {{"CurrentLevelKey", 3}}, "gameplay"}}},
    {"LoseThenSkipAfterTheVideo",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kLosingStroke, Tap(6, "LosePopup/Skip"), Snap(7, "video"), CloseAd(7.5), Snap(8, "after")},
     {{"video", {"LosePopup", "RewardedAd"}, 3, {{"CurrentLevelKey", 3}}},
      {"after",
       {"GamePlay"},
       4,
       {{"LastLevelKey", 4}, {"CurrentLevelKey", 4}, {"WinAllKey", -1}}}}},
    {"LoseThenMenu",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kLosingStroke, Tap(6, "LosePopup/Menu"), Snap(8, "after")},
     {{"after", {"MainMenu"}, 0, {{"CurrentLevelKey", 3}}, "menu"}}},
    {"BackDuringPlayOpensTheList",
     {{"CurrentLevelKey", 3}},
     {Tap(1, "GamePlay/Back"), Snap(3, "after")},
     {{"after", {"ListLevel"}, 0, {}, "select"}}},
    {"InGameButtonsAreDeadOnceTheLineIsReleased",
     {{"CurrentLevelKey", 3}},
     {kHintStroke, Tap(1.8, "GamePlay/Back"), Tap(1.9, "GamePlay/Skip"), Tap(2.0, "GamePlay/Hint"),
      Snap(2.8, "released"), Snap(7, "popup")},
     {{"released", {"GamePlay"}, 3, {}}, {"popup", {"WinPopup"}, 3, {{"CurrentLevelKey", 4}}}}},
    {"HintAfterTheVideo",
     {{"CurrentLevelKey", 3}},
     {Tap(1, "GamePlay/Hint"), Snap(1.8, "video"), CloseAd(2), Snap(2.3, "after")},
     {{"video", {"GamePlay", "RewardedAd"}, 3, {}}, {"after", {"GamePlay"}, 3, {}}},
     "Watch Hint 03"},
    {"SkipTheFrontier",
     {{"CurrentLevelKey", 10}, {"LastLevelKey", 10}},
     {Tap(1, "GamePlay/Skip"), CloseAd(2), Snap(2.3, "after")},
     {{"after", {"GamePlay"}, 11, {{"LastLevelKey", 11}, {"CurrentLevelKey", 11}}}}},
    {"SkipAnOldLevel",
     {{"CurrentLevelKey", 4}, {"LastLevelKey", 9}},
     {Tap(1, "GamePlay/Skip"), CloseAd(2), Snap(2.3, "after")},
     {{"after", {"GamePlay"}, 5, {{"LastLevelKey", 9}, {"CurrentLevelKey", 5}}}}},
    {"SkipTheLastLevelOpensTheListAtLevel1",
     {{"CurrentLevelKey", 96}, {"LastLevelKey", 96}},
     {Tap(1, "GamePlay/Skip"), CloseAd(2), Snap(2.3, "after")},
     {{"after",
       {"ListLevel"},
       0,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 1}, {"WinAllKey", -1}}}}},
    // The ends of the sequence.
    {"WinAnyLevelOnceTheFrontierIsTheLastSetsWinAll",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 96}},
     {kHintStroke, Snap(7, "popup")},
     {{"popup",
       {"WinPopup"},
       3,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 4}, {"WinAllKey", 1}}}}},
    {"Win95ThenNextLoads96",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 95}},
     {kHintStroke, Snap(7, "popup"), Tap(7.3, "WinPopup/Next"), Snap(9, "after")},
     {{"popup", {"WinPopup"}, 3, {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", 1}}},
      {"after", {"GamePlay"}, -1, {{"CurrentLevelKey", 96}}, "gameplay", 96}},
     "Load 96",
     95},
    {"Win95ThenReplayLoads95",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 95}},
     {kHintStroke, Tap(7.3, "WinPopup/Replay"), Snap(9, "after")},
     {{"after", {"GamePlay"}, -1, {{"CurrentLevelKey", 96}}, "gameplay", 95}},
     "Load 95",
     95},
    {"Win96KeepsItThenNextWrapsToTheList",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 96}},
     {kHintStroke, Snap(7, "popup"), Tap(7.3, "WinPopup/Next"), Snap(9, "after")},
     {{"popup",
       {"WinPopup"},
       3,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", 1}},
       "",
       96},
      {"after", {"ListLevel"}, 0, {{"CurrentLevelKey", 1}}, "select", 1}},
     "fix",
     96},
    {"Win96ThenReplayLoads96",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 96}},
     {kHintStroke, Tap(7.3, "WinPopup/Replay"), Snap(9, "after")},
     {{"after", {"GamePlay"}, -1, {{"CurrentLevelKey", 96}}, "gameplay", 96}},
     "Load 96",
     96},
    {"ReplayAfterALevelThatSetIsWinLoadsTheNextOne",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kHintStroke, Tap(7.3, "WinPopup/Replay"), Snap(9, "after")},
     {{"after", {"GamePlay"}, 4, {{"CurrentLevelKey", 4}}}},
     "",
     0,
     true},
    {"LoseSkipAt95StoresTheLastFrontierWithoutWinAll",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 95}},
     {kLosingStroke, Tap(6, "LosePopup/Skip"), CloseAd(7.5), Snap(8, "after")},
     {{"after",
       {"GamePlay"},
       -1,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 96}, {"WinAllKey", -1}},
       "",
       96}},
     "Load 96",
     95},
    {"LoseSkipAt96OpensTheListAtLevel1",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 96}},
     {kLosingStroke, Tap(6, "LosePopup/Skip"), CloseAd(7.5), Snap(8, "after")},
     {{"after",
       {"ListLevel"},
       0,
       {{"LastLevelKey", 96}, {"CurrentLevelKey", 1}, {"WinAllKey", -1}},
       "",
       1}},
     "",
     96},
};

// The titles each popup may show, keyed by the path of its text element in a snapshot. The
// spellings must match the game's own lists exactly.
const std::map<std::string, std::vector<std::string>> kTitles = {
    {"WinPopup/Title",
     {"Very Impressive!", "Amazing !", "Righteous Distress", "So Good", "So Easy"}},
    {"LosePopup/Title", {"Oh no!", "Poor fellow!", "What a pity!", "Opps!"}}};

// GoogleTest finds this overload by the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class ScreenFlow : public ::testing::TestWithParam<FlowCase> {};

// Plays the whole input first and checks afterwards, reading the state back from the snapshot
// records in the trace. The live game objects are touched only at 0.5 s, in the cases that change
// the level's number or its isWin.
TEST_P(ScreenFlow, ScreensStoredKeysLevelAndMusic) {
  const FlowCase& c = GetParam();
  GameRun run;
  run.prefs = c.prefs;
  run.input = c.input;
  double end = 0;
  // Finds the latest input time, whatever the order of the lines. The run goes 0.1 s past it so
  // that the last snapshot is still taken.
  for (auto& line : c.input) end = std::max(end, nlohmann::json::parse(line)["t"].get<double>());
  // Stops at 0.5 s, when the stored level is loaded but the strokes at 1 s have not begun, so the
  // changes below are in place before the level is won or lost.
  if (c.playAs || c.isWin) {
    ASSERT_TRUE(run.Run(0.5));
    GameController* gc = GameController::instance.Get();
    ASSERT_TRUE(gc && gc->currentLevel);
    if (c.playAs) {
      // The scene stays level 3 while the controller counts it as another level. In
      // Win95ThenNextLoads96 the stroke wins level 3's scene as level 95: LastLevelKey goes from
      // 95 to 96, CurrentLevelKey becomes 96, WinAllKey is set, and Next loads 96.
      gc->currentLevelID = c.playAs;
      // Has to agree with the number set above: with 96 levels it is true for 95, the level before
      // the last, and false for 96.
      gc->playBefore = c.playAs + 1 == SectionSettings::TotalLevel;
    }
    gc->currentLevel->isWin = c.isWin;
    // Takes off the half second already played, so these cases end at the same game time as the
    // others.
    run.RunMore(end + 0.1 - 0.5);
  } else {
    ASSERT_TRUE(run.Run(end + 0.1));
  }
  for (const Expect& e : c.expect) {
    SCOPED_TRACE("snapshot " + e.snapshot);
    const engine::trace::Record* snap = Snapshot(run, e.snapshot);
    // Ends the case here if the snapshot was not recorded, since the checks below dereference it.
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(Screens(*snap), e.screens);
    // A negative level or current number means that the case makes no claim about it. 0 is a real
    // expectation: no level scene is loaded, as in the menus.
    if (e.level >= 0) {
      EXPECT_EQ((*snap)["level"].get<int>(), e.level);
    }
    if (e.current >= 0) {
      EXPECT_EQ((*snap)["currentLevelID"].get<int>(), e.current);
    }
    // Pref gives -1 for a key that is not stored, so {"WinAllKey", -1} checks that skipping or
    // winning an earlier level has not set it.
    for (auto& [key, value] : e.prefs) EXPECT_EQ(Pref(*snap, key), value) << key;
    // Compares the list of the last track started by the time of the snapshot, so music that began
    // earlier and is still playing counts.
    if (!e.music.empty()) {
      EXPECT_EQ(MusicAt(run, (*snap)["t"].get<double>()), e.music);
    }
    // Each popup draws its title from its own list only.
    for (auto& [path, titles] : kTitles)
      if ((*snap)["texts"].contains(path)) {
        // Any title of the popup's own list will do, as the case can't know which one was drawn.
        // Snapshots without that text element skip this check.
        EXPECT_THAT(titles, ::testing::Contains((*snap)["texts"][path].get<std::string>()));
      }
  }
  // Looks through the log of the whole run, not just up to a snapshot. For level 96 this line
  // shows which level was asked for, as those cases leave the scene number open.
  if (!c.log.empty()) {
    EXPECT_TRUE(run.HasLog(c.log)) << c.log;
  }
  // Only errors that mention a tap fail the case, for instance a tap on an element that is not on
  // screen. This catches a script whose timing no longer fits the game, where a button is pressed
  // before its popup has opened.
  for (auto& err : Errors(run)) EXPECT_EQ(err.find("Tap "), std::string::npos) << err;
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores. One path can then be run by a filter such as
// *WinThenSelectLevel.
INSTANTIATE_TEST_SUITE_P(Paths, ScreenFlow, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return info.param.name; });

}  // namespace screens_flow_test
}  // namespace screens_test
