/*
 * Opens the loading popup at 1 s in a 540 by 960 run and asks for two screenshots, at 1.5 s while
 * it is checking and at 5.5 s with the no-video message up.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "tests/support/game_run.h"
#include "ui/loading_ads_popup.h"
#include "ui/ui_controller.h"
TEST(ScreensDebug, Loading) {
  testing_support::GameRun run;
  run.width = 540; run.height = 960;
  run.input = {R"({"t":1.5,"screenshot":"/tmp/scr/loading.png"})", R"({"t":5.5,"screenshot":"/tmp/scr/novideo.png"})"};
  ASSERT_TRUE(run.Run(1));
  auto* p = run.session().runtime().scene().FindObjectOfType<LoadingAdsPopup>(true);
  ASSERT_NE(p, nullptr);
  p->OnOpen();
  run.RunMore(5);
}
