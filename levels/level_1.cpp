/*
 * Starts the first tutorial with the level; a win records it and hides it.
 */
#include "levels/level_1.h"

#include "settings/section_settings.h"

void Level_1::Awake() {
  Level::Awake();
  CheckTutorialLevel1();
}

void Level_1::LevelActionWin() {
  Level::LevelActionWin();
  SectionSettings::SetIsShowTutorial1(true);
  HideTutorial();
}

ZEN_REGISTER(Level_1, Level) {}
