/*
 * Wins on a reported contact and asks for a loss check when none has come in time.
 */
#include "levels/level_2.h"

#include "levels/steps.h"
#include "settings/section_settings.h"

using namespace steps;

void Level_2::Awake() {
  Level::Awake();
  CheckTutorialLevel();
}

void Level_2::LevelAction() {
  After(this, 1.5f, [this] {
    if (isCollider) return;
    CheckLose();
    HideTutorial();
  });
}

void Level_2::LevelActionCollider() {
  // Noted before the return below, so the timer stays quiet even for a contact after the verdict.
  isCollider = true;
  if (isPlay) return;
  ShowPoseWin();
  HideTutorial();
  CheckWin();
  SectionSettings::SetIsShowTutorial(true);
}

ZEN_REGISTER(Level_2, Level) { type.Field("isCollider", &Level_2::isCollider); }
