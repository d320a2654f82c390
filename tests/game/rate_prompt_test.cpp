// The rate prompt in the whole game: when it is offered and when not, its opening after a
// won level, the close button's delay, and the rate button's lasting effect.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "engine/prefs/player_prefs.h"
#include "services/service_settings.h"
#include "tests/support/game_run.h"
#include "ui/rate_controller.h"
#include "ui/rate_popup.h"

namespace rate_prompt_test {

using testing_support::GameRun;

// Valid only after a GameRun has started, since the scene sets up the controller instance that is
// dereferenced here.
RatePopup& Popup() { return *RateController::instance->ratePopup; }
// Asks for activity in the hierarchy, so a popup under an inactive parent counts as closed even if
// its own flag is on.
bool PopupOpen() { return Popup().gameObject()->activeInHierarchy(); }

// One call of CheckRateStatus. The points are 5, 15 and 50, and the check offers one when the
// current level is just past it: 6, 16 or 51. A `rateLevel` of 0 means that no point has been
// stored yet.
struct OfferCase {
  int level;  ///< currentLevelID when the check runs
  int rateLevel;
  bool hasRate;
  bool offered;
  int rateLevelAfter;
};

class RateOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RateOffer, OffersEachPointOnceAndNeverAfterRating) {
  const OfferCase& c = GetParam();
  GameRun run;
  run.width = 540;
  run.height = 960;
  // With FirstOpenKey stored the game starts in the main menu instead of going into level 1, so no
  // level is in play when the check is called.
  run.prefs = {{"FirstOpenKey", 0}};
  if (c.rateLevel) run.prefs["RateLevelKey"] = c.rateLevel;
  if (c.hasRate) run.prefs["HasRateKey"] = 1;
  ASSERT_TRUE(run.Run(0.2));
  // Set by hand so that the check sees the level without anyone having to play up to it.
  GameController::instance->currentLevelID = c.level;

  RateController::instance->CheckRateStatus();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateLevelKey", 0), c.rateLevelAfter);  // at once
  // The popup opens 0.25 s after the check: still closed at 0.2 s, open at 0.3 s. The stored point
  // is written without that delay, so it is tested before the clock moves.
  run.RunMore(0.2);
  EXPECT_FALSE(PopupOpen());
  run.RunMore(0.1);
  EXPECT_EQ(PopupOpen(), c.offered);
}

// With nothing stored, level 6 offers point 5 because 0 is below 5. Level 51 offers 50 whether 15
// was offered before or not, and levels 5, 7 and 52 are not just past a point, so the stored value
// stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Points, RateOffer,
    ::testing::Values(OfferCase{6, 0, false, true, 5}, OfferCase{16, 0, false, true, 15},
                      OfferCase{51, 15, false, true, 50}, OfferCase{51, 0, false, true, 50},
                      // 5 is not below 5: the point was offered.
                      OfferCase{6, 5, false, false, 5},
                      // A later point was offered first.
                      OfferCase{6, 15, false, false, 15}, OfferCase{16, 50, false, false, 50},
                      OfferCase{16, 0, true, false, 0}, OfferCase{51, 15, true, false, 15},
                      OfferCase{5, 0, false, false, 0}, OfferCase{7, 0, false, false, 0},
                      OfferCase{52, 0, false, false, 0}));

TEST(RatePrompt, OpensHalfASecondAfterTheWinPopupOfLevel5) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}, {"LastLevelKey", 5}, {"CurrentLevelKey", 5}};
  run.input = {R"({"t":0.2,"tap":"MainMenu/Play"})", R"({"t":1.2,"stroke":"hint","duration":0.5})"};
  ASSERT_TRUE(run.Run(1.0));
  double opened = -1, stored = -1;
  // Advances one frame at a time so that both moments are known to within a frame. The 15 s limit
  // ends the loop if the popup does not open, and `opened` then stays -1 and fails below.
  while (opened < 0 && run.session().runtime().scene().clock.time < 15) {
    run.RunMore(1.0 / 60);
    double now = run.session().runtime().scene().clock.time;
    if (stored < 0 && engine::PlayerPrefs::GetInt("RateLevelKey", 0) == 5) stored = now;
    if (PopupOpen()) opened = now;
  }
  double popup = run.TimeOfLog("lv =5");
  // Stops here if the win was not logged, since the times below are measured from it.
  ASSERT_GT(popup, 0) << "level 5 was not won";
  // The check runs 0.25 s after the win popup and the rate popup opens another 0.25 s later, the
  // same delay as in the table test. The tolerance is one and a half frames, 0.025 s.
  EXPECT_NEAR(stored, popup + 0.25, 1.5 / 60);
  EXPECT_NEAR(opened, popup + 0.5, 1.5 / 60);
}

TEST(RatePrompt, BoardPopsInAndTheCloseButtonFollowsASecondLater) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {R"({"t":0.8,"tap":"RatePopup/Close"})", R"({"t":1.5,"tap":"RatePopup/Close"})"};
  ASSERT_TRUE(run.Run(0.2));
  // Opened directly at 0.2 s. By 0.75 s the board has reached full size while the close button is
  // still at scale 0, where it has no area to tap.
  Popup().OnOpen();
  EXPECT_EQ(Popup().container->transform()->localScale().x, 0);
  run.RunMore(0.55);  // t 0.75
  EXPECT_NEAR(Popup().container->transform()->localScale().x, 1, 1e-4);
  EXPECT_EQ(Popup().btnX->transform()->localScale().x, 0);

  run.RunMore(0.1);  // the tap at 0.8 finds no close button yet
  EXPECT_TRUE(run.HasLog("Tap RatePopup/Close: is not on screen (no area)"));
  EXPECT_TRUE(PopupOpen());

  run.RunMore(1.0);  // the tap at 1.5, its bump, then the close
  EXPECT_FALSE(PopupOpen());
  // Closing puts both scales back to 0, so the next opening can pop in from the start.
  EXPECT_EQ(Popup().container->transform()->localScale().x, 0);
  EXPECT_EQ(Popup().btnX->transform()->localScale().x, 0);
  // Closing is not rating: without this key, later points can still be offered.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("HasRateKey"));
}

TEST(RatePrompt, RatingOpensTheStorePageAndEndsTheOffers) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {R"({"t":0.8,"tap":"RatePopup/Rate"})"};
  ASSERT_TRUE(run.Run(0.2));
  // In place before the tap at 0.8 s, which must open this address. The offer made at 0.2 s has
  // its popup up by about 0.45 s, in time for that tap.
  ServiceSettings::Current().storeUrl = "https://store.example/apps/zentrovo";
  GameController::instance->currentLevelID = 6;
  RateController::instance->CheckRateStatus();
  run.RunMore(1.0);

  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("HasRateKey", 0), 1);
  EXPECT_GT(run.TimeOf("open_url", "https://store.example/apps/zentrovo"), 0.8);

  // Level 16 would offer point 15, since the stored 5 is below it, so only HasRateKey can hold it
  // back. The wait of 0.5 s is longer than the 0.25 s opening delay.
  GameController::instance->currentLevelID = 16;
  RateController::instance->CheckRateStatus();
  run.RunMore(0.5);
  EXPECT_FALSE(PopupOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("RateLevelKey", 0), 5);
}

}  // namespace rate_prompt_test
