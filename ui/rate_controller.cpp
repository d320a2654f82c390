/*
 * Checks the current level against the stored rate state and, when a prompt is due, schedules the
 * popup and stores the offer. Both values live in PlayerPrefs, so they outlast a session.
 */
#include "ui/rate_controller.h"

#include "core/game_controller.h"
#include "engine/prefs/player_prefs.h"
#include "engine/time/scheduler.h"
#include "ui/rate_popup.h"

engine::Handle<RateController> RateController::instance;

bool RateController::HasRate() { return engine::PlayerPrefs::GetInt(HasRateKey, 0) == 1; }
void RateController::SetHasRate(bool rated) { engine::PlayerPrefs::SetInt(HasRateKey, rated); }
int RateController::RateLevel() { return engine::PlayerPrefs::GetInt(RateLevelKey, 0); }
void RateController::SetRateLevel(int level) { engine::PlayerPrefs::SetInt(RateLevelKey, level); }

bool RateController::IsDue(int level, int rateLevel, bool hasRate) {
  // An offer at level 6 stores 5. At level 16 the test is 5 < 15, so the prompt is due; that
  // stores 15, and a replay of level 16 or 6 then fails it.
  if (level != 6 && level != 16 && level != 51) return false;
  // Strictly below: once a later point was offered, the earlier ones never come back.
  return rateLevel < level - 1 && !hasRate;
}

void RateController::Awake() { instance = this; }

void RateController::CheckRateStatus() {
  GameController* gc = GameController::instance.Get();
  if (!gc) return;
  int level = gc->currentLevelID;
  if (!IsDue(level, RateLevel(), HasRate())) return;
  engine::Handle<RatePopup> popup = ratePopup;
  engine::TaskUtil::Delay(
      this,
      [popup] {
        if (popup) popup->OnOpen();
      },
      OpenDelay);
  // Stored without waiting for the popup, so another check during the delay finds the prompt no
  // longer due.
  SetRateLevel(level - 1);
}

ZEN_REGISTER(RateController, engine::Component) {
  type.Field("ratePopup", &RateController::ratePopup);
}
