// The screen aspect, rounded to two decimals with halves to even, decides the UI scaling.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "services/bridge.h"

namespace screen_ratio_test {

TEST(ScreenAspect, RoundsToTwoDecimalsHalvesToEven) {
  struct Case {
    int w, h;
    float aspect;
  } cases[] = {{1080, 1920, 0.56f}, {1080, 2400, 0.45f}, {720, 1400, 0.51f},
               {1536, 2048, 0.75f}, {1125, 2436, 0.46f}, {1000, 800, 1.25f}};
  // The cast keeps the division from being an integer one: 1080 / 1920 gives 0.5625, which rounds
  // to 0.56.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(GameController::RoundAspect(static_cast<double>(c.w) / c.h), c.aspect)
        << c.w << "x" << c.h;
  // 0.125 is exact in binary, so this is a true half: 12.5 hundredths go to 12, where rounding
  // halves up would give 13.
  EXPECT_FLOAT_EQ(GameController::RoundAspect(0.125), 0.12f) << "a half goes to the even neighbour";
  EXPECT_FLOAT_EQ(GameController::RoundAspect(0.135), 0.14f);
}

TEST(BridgeLabels, TwoDigitsBelowTen) {
  // Two digits are the minimum width, so 0 becomes "00" and 10 stays as it is.
  struct Case {
    int lv;
    const char* label;
  } cases[] = {{1, "01"}, {9, "09"}, {10, "10"}, {96, "96"}, {0, "00"}};
  for (const Case& c : cases) EXPECT_EQ(Bridge::GetLevelByInt(c.lv), c.label);
}

}  // namespace screen_ratio_test
