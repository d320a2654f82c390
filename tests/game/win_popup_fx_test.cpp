// The win popup's confetti: nothing before the level has shrunk into the board, a burst
// once it has, and nothing left after the popup closes.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "tests/game/screens_support.h"
#include "ui/win_popup.h"

namespace screens_test {
namespace win_popup_fx_test {

int LiveParticles(const WinPopup& popup) {
  int n = 0;
  for (const auto& fx : popup.fxWin) {
    if (!fx) continue;
    n += static_cast<int>(fx->particles().size());
    for (auto* child : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>())
      if (child != fx.Get()) n += static_cast<int>(child->particles().size());
  }
  return n;
}

TEST(WinPopupFx, ConfettiOnceTheLevelIsInTheBoard) {
  GameRun run;
  run.prefs = {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}};
  // Level 3's hint wins with the popup at about 6.05 s; the level shrinks over 0.5 s.
  run.input = {R"({"t":1,"stroke":"hint","duration":0.5})", R"({"t":8,"tap":"WinPopup/Next"})"};
  ASSERT_TRUE(run.Run(6.2));
  WinPopup* popup = run.session().runtime().scene().FindObjectOfType<WinPopup>(true);
  ASSERT_TRUE(popup);
  ASSERT_EQ(popup->fxWin.size(), 2u) << "the layout gives the popup its effects";
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(LiveParticles(*popup), 0) << "not before the level is in the board";
  run.RunMore(0.6);
  EXPECT_GT(LiveParticles(*popup), 40) << "every effect and its children burst";
  run.RunMore(2.5);
  EXPECT_FALSE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(LiveParticles(*popup), 0) << "none left once the popup has gone";
}

}  // namespace win_popup_fx_test
}  // namespace screens_test
