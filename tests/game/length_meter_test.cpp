// The length meter while a stroke is drawn, and the left-handed layout of the in-game
// buttons, through the real main scene.
#include "ui/length_meter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller.h"
#include "core/level.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/ui_system.h"
#include "tests/game/screens_support.h"
#include "ui/hand_layout.h"

namespace screens_test {
namespace length_meter_test {

TEST(LengthMeterBudget, IsTheLevelsLimitBelowTheDrawingLimitElseTheDrawingLimit) {
  EXPECT_FLOAT_EQ(LengthMeter::Budget(0), 20);
  EXPECT_FLOAT_EQ(LengthMeter::Budget(25), 20);
  EXPECT_FLOAT_EQ(LengthMeter::Budget(16), 16);
  EXPECT_FLOAT_EQ(LengthMeter::Fraction(8, 16), 0.5f);
  EXPECT_FLOAT_EQ(LengthMeter::Fraction(30, 16), 1);
}

/// A pointer held down and dragged right along y = 0.5 in steps of `step` world units.
std::vector<std::string> HeldDrag(double t, float fromX, int steps, float step) {
  std::vector<std::string> lines;
  auto at = [](double time, const char* what, float x) {
    return R"({"t":)" + std::to_string(time) + R"(,"pointer":")" + what + R"(","wx":)" +
           std::to_string(x) + R"(,"wy":0.5})";
  };
  lines.push_back(at(t, "down", fromX));
  for (int i = 1; i <= steps; ++i) lines.push_back(at(t + i / 60.0, "move", fromX + i * step));
  return lines;
}

struct MeterCase {
  int level;
  int steps;     ///< of 0.1 units, while the pointer stays down
  bool warning;  ///< in the last tenth of the budget
};

TEST(LengthMeter, FillsTowardTheBudgetWhileDrawing) {
  const MeterCase cases[] = {{3, 10, false}, {3, 40, false}, {10, 20, false}, {13, 30, false}};
  for (const MeterCase& c : cases) {
    GameRun run;
    run.prefs = {{"CurrentLevelKey", c.level}, {"LastLevelKey", c.level}};
    run.input = HeldDrag(1, -2.5f, c.steps, 0.1f);
    ASSERT_TRUE(run.Run(1 + (c.steps + 2) / 60.0));
    Level* level = GameController::instance->currentLevel.Get();
    LengthMeter* meter = run.session().runtime().scene().FindObjectOfType<LengthMeter>(true);
    ASSERT_TRUE(level && meter) << c.level;
    ASSERT_GT(level->dist, 0) << "level " << c.level << ": the stroke is being drawn";
    EXPECT_TRUE(meter->bar->activeInHierarchy()) << "shown while drawing";
    const float expected = LengthMeter::Fraction(level->dist, level->distLimit);
    EXPECT_NEAR(meter->fraction(), expected, 1e-4) << c.level;
    EXPECT_NEAR(meter->fill->anchorMax.x, expected, 1e-4);
    EXPECT_EQ(meter->fillImage->color == meter->warningColor, c.warning) << c.level;
    // After the release the bar goes away.
    run.session().runtime().script().Inject(
        nlohmann::json::parse(R"({"t":0,"pointer":"up","wx":0,"wy":0.5})"), nullptr);
    run.RunMore(0.1);
    EXPECT_FALSE(meter->bar->activeInHierarchy()) << c.level;
  }
}

TEST(LengthMeter, TurnsToTheWarningColourInTheLastTenth) {
  GameRun run;
  run.prefs = {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}};
  // Back and forth on the same row, so the stroke grows long without leaving the screen.
  run.input.push_back(R"({"t":1,"pointer":"down","wx":-2,"wy":0.5})");
  for (int i = 1; i <= 120; ++i)
    run.input.push_back(R"({"t":)" + std::to_string(1 + i / 60.0) + R"(,"pointer":"move","wx":)" +
                        std::to_string(i % 2 ? 2.f : -2.f) + R"(,"wy":)" +
                        std::to_string(0.5 + 0.004 * i) + "}");
  ASSERT_TRUE(run.Run(3.2));
  Level* level = GameController::instance->currentLevel.Get();
  LengthMeter* meter = run.session().runtime().scene().FindObjectOfType<LengthMeter>(true);
  ASSERT_TRUE(level && meter);
  ASSERT_GE(level->dist, 18) << "long enough for the last tenth";
  EXPECT_GE(meter->fraction(), LengthMeter::WarningFrom);
  EXPECT_EQ(meter->fillImage->color, meter->warningColor);
}

TEST(LeftHandedLayout, MirrorsTheInGameButtonsAndTapsFindThemByName) {
  for (bool left : {false, true}) {
    GameRun run;
    run.prefs = {{"FirstOpenKey", 0}, {HandLayout::LeftHandedKey, left ? 1 : 0}};
    run.input = {R"({"t":0.5,"tap":"MainMenu/Play"})"};
    ASSERT_TRUE(run.Run(2.5));
    engine::UISystem& ui = engine::UISystem::Of(run.session().runtime().scene());
    const float w = static_cast<float>(run.width), h = static_cast<float>(run.height);
    // Where the hint button sits for each hand: the top corner of that hand's thumb.
    const float scale = w / 720;
    const engine::Vec2 hintAt{left ? (140 + 48) * scale : w - (140 + 48) * scale,
                              (36 + 48) * scale};
    const engine::Vec2 backAt{left ? w - (28 + 48) * scale : (28 + 48) * scale, (36 + 48) * scale};
    auto hitName = [&](engine::Vec2 p) {
      auto hits = ui.Raycast(p);
      return hits.empty() || !hits.front().object ? std::string() : hits.front().object->name;
    };
    EXPECT_EQ(hitName(hintAt), "Hint") << (left ? "left" : "right") << " hand";
    EXPECT_EQ(hitName(backAt), "Back") << (left ? "left" : "right") << " hand";
    EXPECT_TRUE(ui.CanTap("GamePlay/Hint"));
    EXPECT_TRUE(ui.CanTap("GamePlay/Skip"));
    (void)h;
  }
}

TEST(LeftHandedLayout, TheSettingsButtonSwitchesTheHand) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {R"({"t":0.5,"tap":"MainMenu/Settings"})", R"({"t":1.5,"tap":"Settings/Hand"})",
               R"({"t":2.5,"snapshot":"switched"})"};
  ASSERT_TRUE(run.Run(2.6));
  const auto* snap = Snapshot(run, "switched");
  ASSERT_TRUE(snap);
  EXPECT_EQ(Pref(*snap, HandLayout::LeftHandedKey), 1);
  EXPECT_THAT(Errors(run), ::testing::IsEmpty());
}

}  // namespace length_meter_test
}  // namespace screens_test
