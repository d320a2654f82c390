// The screen controls, headless through the real main scene: the settings group's lock and
// switches, the button bump that drops a second press, the timing and easing of the screen
// transition, the dimming panel's per-frame fades and the loading popup's checks.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/game/screens_support.h"
#include "ui/loading_ads_popup.h"
#include "ui/ui_controller.h"

namespace screens_test {
namespace screens_controls_test {

// One frame of the 60 per second that the runs advance by, and the unit of the timing tolerances
// below.
constexpr double kFrame = 1.0 / 60;

// Game time in seconds, which moves only as the run steps its frames, not with the wall clock.
double Now(GameRun& run) { return run.session().runtime().scene().clock.time; }

/// One-shots of `clip` between game times `from` and `to`.
int OneShots(const GameRun& run, const std::string& clip, double from, double to) {
  // Both ends of the time range count. `value` supplies an empty default for records without a
  // `sound` key, and that test comes first, so the clip is looked up only on one-shot records.
  int n = 0;
  for (auto& r : run.trace())
    if (r.value("sound", "") == "oneshot" && r["clip"] == clip && r["t"].get<double>() >= from &&
        r["t"].get<double>() <= to)
      ++n;
  return n;
}

TEST(ScreenControls, SettingsGroupLocksForHalfASecondAndFlipsTheSwitches) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}, {"MusicKey", 0}};
  // The lock runs from about 1.1 s to 1.6 s, so the tap at 1.3 falls inside it. If it counted, the
  // group would be closed again and the snapshot at 1.95 would lack Settings. The tap at 2.7 is
  // well past the lock and closes the group.
  run.input = {
      R"({"t":1.0,"tap":"MainMenu/Settings"})",  // shows the group at about 1.1 s
      R"({"t":1.3,"tap":"MainMenu/Settings"})",  // inside the lock: dropped
      R"({"t":1.95,"snapshot":"open"})",        R"({"t":2.0,"tap":"Settings/Music"})",
      R"({"t":2.3,"tap":"Settings/Sound"})",    R"({"t":2.6,"snapshot":"switched"})",
      R"({"t":2.7,"tap":"MainMenu/Settings"})", R"({"t":3.5,"snapshot":"closed"})",
  };
  ASSERT_TRUE(run.Run(3.6));
  const auto* open = Snapshot(run, "open");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(Screens(*open), (std::vector<std::string>{"MainMenu", "Settings"}));
  const auto* switched = Snapshot(run, "switched");
  ASSERT_NE(switched, nullptr);
  // Music was stored as 0 and flips to 1. Sound had no stored value and counts as on, so its first
  // flip stores 0.
  EXPECT_EQ(Pref(*switched, "MusicKey"), 1);
  EXPECT_EQ(Pref(*switched, "SoundKey"), 0);
  // Music was off since start-up, so turning it on starts a main-menu track at once.
  EXPECT_EQ(MusicAt(run, 2.2), "menu");
  const auto* closed = Snapshot(run, "closed");
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(Screens(*closed), (std::vector<std::string>{"MainMenu"}));
  UIController* ui = UIController::instance.Get();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->settingGroupShowing);
  EXPECT_EQ(ui->musicImage->sprite, ui->musicEnableSprite);
  EXPECT_EQ(ui->soundImage->sprite, ui->soundDisableSprite);
  // Fails the test for each error the run recorded, even when the checks above pass.
  for (auto& err : Errors(run)) ADD_FAILURE() << err;
}

TEST(ScreenControls, ButtonDropsASecondPressDuringItsBump) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  // A second press that counted would flip the switch back, leaving MusicKey at 1 and playing the
  // click twice. The window from 1.99 to 2.2 s in the sound check covers both taps and the 0.1 s
  // bump.
  run.input = {
      R"({"t":1.0,"tap":"MainMenu/Settings"})",
      R"({"t":2.0,"tap":"Settings/Music"})",
      R"({"t":2.05,"tap":"Settings/Music"})",  // 0.05 s later: dropped
      R"({"t":2.5,"snapshot":"s"})",
  };
  ASSERT_TRUE(run.Run(2.6));
  const auto* s = Snapshot(run, "s");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Pref(*s, "MusicKey"), 0) << "the switch flipped once";
  EXPECT_EQ(OneShots(run, "mainButton", 1.99, 2.2), 1);
}

TEST(ScreenControls, TransitionCoversIn045sWithInBackAndUncoversIn045s) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  run.input = {R"({"t":1.0,"tap":"MainMenu/Play"})"};
  ASSERT_TRUE(run.Run(1.0));
  UIController* ui = UIController::instance.Get();
  ASSERT_TRUE(ui && ui->fadeScreen);
  engine::GameObject* cover = ui->fadeScreen->gameObject();
  // -1 stands for "not seen yet" in all three values, and the loop below fills each of them once.
  // `lowestWhileCovering` starts at full alpha so that a first reading can lower it.
  double shown = -1, hidden = -1;
  float alphaAtLoad = -1, lowestWhileCovering = 1;
  // Steps one frame at a time and ends when the cover is hidden again, or at 3 s if that does not
  // happen.
  while (Now(run) < 3 && hidden < 0) {
    run.RunMore(kFrame);
    if (shown < 0 && cover->activeSelf()) shown = Now(run);
    if (shown >= 0 && !cover->activeSelf()) hidden = Now(run);
    if (shown >= 0 && run.TimeOfLog("Load 01") < 0)
      lowestWhileCovering = std::min(lowestWhileCovering, ui->fadeScreen->GetAlpha());
    // Reads the alpha in the first frame whose log holds the load, the moment at which the cover
    // must be opaque to hide the change of level.
    if (alphaAtLoad < 0 && run.TimeOfLog("Load 01") >= 0) alphaAtLoad = ui->fadeScreen->GetAlpha();
  }
  ASSERT_GT(shown, 0);
  // The press runs its action after the 0.1 s bump.
  EXPECT_NEAR(shown - 1.0, 0.1, 2 * kFrame);
  // The level loads in the frame the cover is complete, and the cover is then opaque.
  EXPECT_NEAR(run.TimeOfLog("Load 01") - shown, 0.45, 2 * kFrame);
  EXPECT_FLOAT_EQ(alphaAtLoad, 1);
  // In-back dips below zero before it rises.
  EXPECT_LT(lowestWhileCovering, 0);
  // Covering and uncovering take 0.45 s each, so the cover is active for 0.9 s in total.
  EXPECT_NEAR(hidden - shown, 0.9, 2 * kFrame);
}

TEST(ScreenControls, PanelFadesInLinearlyFromZeroAndOutWithoutALastWrite) {
  GameRun run;
  run.prefs = {{"FirstOpenKey", 0}};
  ASSERT_TRUE(run.Run(0.5));
  UIController* ui = UIController::instance.Get();
  ASSERT_TRUE(ui && ui->panelPopup);
  engine::UIImage& panel = *ui->panelPopup;
  // A leftover alpha, set on purpose so that the reset to 0 in FadeInPanel can be seen.
  panel.SetAlpha(0.9f);
  ui->FadeInPanel();
  EXPECT_TRUE(panel.gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(panel.GetAlpha(), 0) << "starts from 0 whatever the alpha was";
  // The fade lasts 0.2 s, which is 12 frames, so each frame adds a twelfth of the target.
  const float target = UIController::kPanelAlpha, step = target * kFrame / 0.2f;
  float last = 0;
  int frames = 0;
  while (panel.GetAlpha() < target && frames < 20) {
    run.RunMore(kFrame);
    ++frames;
    // The step that reaches the target is left out, because it may be cut short there.
    if (panel.GetAlpha() < target) {
      EXPECT_NEAR(panel.GetAlpha() - last, step, 1e-4);
    }
    last = panel.GetAlpha();
  }
  EXPECT_FLOAT_EQ(panel.GetAlpha(), target);
  EXPECT_NEAR(frames, 12, 1);

  ui->FadeOutPanel();
  EXPECT_FLOAT_EQ(panel.GetAlpha(), target);
  frames = 0;
  while (panel.gameObject()->activeSelf() && frames < 20) {
    // Taken before the frame runs, so after the loop `last` is the alpha just before the hiding
    // step, and equality shows that this step wrote nothing.
    last = panel.GetAlpha();
    run.RunMore(kFrame);
    ++frames;
  }
  EXPECT_FALSE(panel.gameObject()->activeSelf());
  EXPECT_NEAR(frames, 12, 1);
  EXPECT_GT(panel.GetAlpha(), 0) << "the last step hides the panel without writing 0";
  EXPECT_FLOAT_EQ(panel.GetAlpha(), last);
}

TEST(ScreenControls, LoadingPopupChecksFiveTimesThenShowsNoVideoUntilClosed) {
  GameRun run;
  ASSERT_TRUE(run.Run(0.5));
  // `true` includes inactive objects, which is needed because the popup is hidden until it is
  // opened.
  auto* popup = run.session().runtime().scene().FindObjectOfType<LoadingAdsPopup>(true);
  UIController* ui = UIController::instance.Get();
  ASSERT_TRUE(popup && ui && ui->panelPopup);
  engine::GameObject* panel = ui->panelPopup->gameObject();

  // The half second is longer than the 0.25 s closing delay, so a close wrongly scheduled by this
  // call would have run by the checks below.
  popup->OnClose();  // not open: nothing
  run.RunMore(0.5);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_FALSE(panel->activeSelf());

  popup->OnOpen();
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(popup->isOpen);
  EXPECT_EQ(popup->countCheck, 1) << "the first check runs at once";
  EXPECT_TRUE(popup->Loadding->activeSelf());
  EXPECT_FALSE(popup->Novideo->activeSelf());
  EXPECT_TRUE(panel->activeSelf());
  // Checks come once a second from the opening on, at 0, 1, 2, 3 and 4 s. After 3.9 s four have
  // run, and the next 0.2 s brings the fifth, which switches to the no-video message.
  run.RunMore(3.9);
  EXPECT_EQ(popup->countCheck, 4);
  EXPECT_TRUE(popup->Loadding->activeSelf());
  run.RunMore(0.2);  // the fifth check, 4 s after opening
  EXPECT_EQ(popup->countCheck, 5);
  EXPECT_FALSE(popup->Loadding->activeSelf());
  EXPECT_TRUE(popup->Novideo->activeSelf());
  run.RunMore(3);
  EXPECT_EQ(popup->countCheck, 5) << "no checks after the no-video message";
  EXPECT_TRUE(popup->gameObject()->activeSelf());

  popup->OnClose();
  run.RunMore(0.2);
  EXPECT_TRUE(popup->gameObject()->activeSelf()) << "closes 0.25 s later";
  run.RunMore(0.1);
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_FALSE(popup->isOpen);
  // The popup hides 0.25 s after OnClose and the panel fades out over 0.2 s, so 0.6 s after the
  // call both are gone.
  run.RunMore(0.3);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace screens_controls_test
}  // namespace screens_test
