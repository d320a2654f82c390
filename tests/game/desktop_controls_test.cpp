// Desktop conventions through the real main scene: Esc is the back button of whatever is on
// top, the wheel and Page Up/Down scroll the level list, and a share that finds no
// application says where the picture went.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/screens_support.h"
#include "ui/rate_popup.h"
#include "ui/ui_controller.h"

namespace screens_test {
namespace desktop_controls_test {

std::string Line(double t, const std::string& body) {
  return R"({"t":)" + std::to_string(t) + "," + body + "}";
}
std::string Tap(double t, const std::string& path) { return Line(t, R"("tap":")" + path + "\""); }
std::string Key(double t, const std::string& key) { return Line(t, R"("key":")" + key + "\""); }
std::string Snap(double t, const std::string& label) {
  return Line(t, R"("snapshot":")" + label + "\"");
}

const char* const kHintStroke = R"({"t":1,"stroke":"hint","duration":0.5})";
const char* const kLosingStroke = R"({"t":1,"stroke":[[-2.4,-1.6],[-1.9,-1.6]],"duration":0.2})";

struct EscapeCase {
  std::string name;
  std::map<std::string, int> prefs;
  std::vector<std::string> input;  ///< up to the screen that Esc leaves, snapshot "before"
  double escapeAt;
  std::vector<std::string> before, after;  ///< screens up before Esc and 1.5 s after it
};

// Level 3's hint wins with the popup at about 6.05 s, its losing stroke's popup opens at
// about 4.75 s.
const EscapeCase kEscapes[] = {
    {"InGameBackGoesToTheLevelList",
     {{"FirstOpenKey", 0}},
     {Tap(0.5, "MainMenu/Play")},
     2.5,
     {"GamePlay"},
     {"ListLevel"}},
    {"LevelListBack",
     {{"FirstOpenKey", 0}},
     {Tap(0.5, "MainMenu/SelectLevel")},
     2.5,
     {"ListLevel"},
     {"MainMenu"}},
    {"LosePopupGoesToTheMenu",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kLosingStroke},
     6,
     {"LosePopup"},
     {"MainMenu"}},
    {"WinPopupGoesToTheLevelList",
     {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}},
     {kHintStroke},
     7.5,
     {"WinPopup"},
     {"ListLevel"}},
    {"NothingOnTheMainMenu", {{"FirstOpenKey", 0}}, {}, 1.5, {"MainMenu"}, {"MainMenu"}},
};

class EscapeKey : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeKey, IsTheBackButtonOfWhatIsOnTop) {
  const EscapeCase& c = GetParam();
  GameRun run;
  run.prefs = c.prefs;
  run.input = c.input;
  run.input.push_back(Snap(c.escapeAt - 0.1, "before"));
  run.input.push_back(Key(c.escapeAt, "Escape"));
  run.input.push_back(Snap(c.escapeAt + 1.5, "after"));
  ASSERT_TRUE(run.Run(c.escapeAt + 1.6));
  const auto* before = Snapshot(run, "before");
  const auto* after = Snapshot(run, "after");
  ASSERT_TRUE(before && after);
  for (const std::string& s : c.before)
    EXPECT_THAT(Screens(*before), ::testing::Contains(s)) << "before Esc";
  EXPECT_EQ(Screens(*after), c.after);
  EXPECT_THAT(Errors(run), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, EscapeKey, ::testing::ValuesIn(kEscapes),
                         [](const auto& info) { return info.param.name; });

TEST(EscapeKeyRatePrompt, ClosesThePromptBeforeThePopupUnderIt) {
  GameRun run;
  run.prefs = {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}};
  // Its Close pops up a second after the prompt: Esc before that does nothing.
  run.input = {kLosingStroke, Key(6.5, "Escape"), Snap(6.6, "early"), Key(7.6, "Escape"),
               Snap(8.6, "after")};
  ASSERT_TRUE(run.Run(6));
  RatePopup* rate = run.session().runtime().scene().FindObjectOfType<RatePopup>(true);
  ASSERT_TRUE(rate);
  rate->Show();  // as the popup of level 6, 16 or 51 does
  run.RunMore(2.7);
  ASSERT_TRUE(Snapshot(run, "early") && Snapshot(run, "after"));
  EXPECT_THAT(Screens(*Snapshot(run, "early")), ::testing::Contains("RatePopup"));
  EXPECT_EQ(Screens(*Snapshot(run, "after")), std::vector<std::string>{"LosePopup"});
  EXPECT_THAT(Errors(run), ::testing::IsEmpty());
}

TEST(EscapeKeySettings, ClosesTheSettingsGroup) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {Tap(0.5, "MainMenu/Settings"), Key(1.6, "Escape")};
  ASSERT_TRUE(run.Run(1.5));
  ASSERT_TRUE(UIController::instance->settingGroupShowing);
  run.RunMore(1.5);
  EXPECT_FALSE(UIController::instance->settingGroupShowing);
  EXPECT_THAT(Errors(run), ::testing::IsEmpty());
}

/// The level numbers on the list's visible cells.
std::vector<int> VisibleLevels(const engine::trace::Record& snap) {
  std::vector<int> levels;
  static const std::string cell = "ListLevel/Level ";
  for (const auto& [path, text] : snap["texts"].items())
    if (path.rfind(cell, 0) == 0) levels.push_back(std::stoi(path.substr(cell.size())));
  std::sort(levels.begin(), levels.end());
  return levels;
}

TEST(LevelListScrolling, WheelAndPageKeysMoveTheList) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}, {"LastLevelKey", 1}, {"CurrentLevelKey", 1}};
  run.input = {Tap(0.5, "MainMenu/SelectLevel"),
               Snap(2.0, "top"),
               Line(2.1, R"("wheel":-3)"),
               Snap(2.3, "wheeled"),
               Key(2.4, "PageDown"),
               Snap(2.6, "paged"),
               Key(2.7, "PageUp"),
               Line(2.8, R"("wheel":3)"),
               Snap(3.0, "back"),
               Line(3.1, R"("wheel":100)"),
               Snap(3.3, "clamped")};
  ASSERT_TRUE(run.Run(3.4));
  auto levels = [&](const char* label) {
    const auto* s = Snapshot(run, label);
    return s ? VisibleLevels(*s) : std::vector<int>{};
  };
  const auto top = levels("top"), wheeled = levels("wheeled"), paged = levels("paged");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(wheeled.empty());
  ASSERT_FALSE(paged.empty());
  EXPECT_EQ(top.front(), 1) << "the list opens at the frontier, level 1";
  EXPECT_GT(wheeled.back(), top.back()) << "turning the wheel toward the user shows later levels";
  EXPECT_GT(paged.front(), wheeled.back() - 6) << "a page moves about a screenful";
  EXPECT_GT(paged.front(), wheeled.front());
  EXPECT_EQ(levels("back"), top) << "the way back returns to the top";
  EXPECT_EQ(levels("clamped"), top) << "the list stops at its top";
  EXPECT_THAT(Errors(run), ::testing::IsEmpty());
}

TEST(LevelListScrolling, KeysLeaveOtherScreensAlone) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {Line(0.5, R"("wheel":-5)"), Key(0.6, "PageDown"), Snap(1.0, "s")};
  ASSERT_TRUE(run.Run(1.1));
  ASSERT_TRUE(Snapshot(run, "s"));
  EXPECT_EQ(Screens(*Snapshot(run, "s")), std::vector<std::string>{"MainMenu"});
}

}  // namespace desktop_controls_test
}  // namespace screens_test
