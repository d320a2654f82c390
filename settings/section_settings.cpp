#include "settings/section_settings.h"

#include "engine/prefs/player_prefs.h"

using engine::PlayerPrefs;

bool SectionSettings::GetBool(const char* key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool SectionSettings::SetBool(const char* key, bool value) {
  return PlayerPrefs::SetInt(key, value ? 1 : 0);
}

int SectionSettings::LastLevel() { return PlayerPrefs::GetInt(LastLevelKey, 1); }
void SectionSettings::SetLastLevel(int level) { PlayerPrefs::SetInt(LastLevelKey, level); }

int SectionSettings::CurrentLevel() { return PlayerPrefs::GetInt(CurrentLevelkey, LastLevel()); }
void SectionSettings::SetCurrentLevel(int level) { PlayerPrefs::SetInt(CurrentLevelkey, level); }

bool SectionSettings::IsWinAll() { return GetBool(WinAll, false); }
bool SectionSettings::SetIsWinAll(bool value) { return SetBool(WinAll, value); }

bool SectionSettings::FirstOpen() { return GetBool(FirstOpenKey, true); }
bool SectionSettings::SetFirstOpen(bool value) { return SetBool(FirstOpenKey, value); }

bool SectionSettings::SoundEnable() { return GetBool(SoundKey, true); }
bool SectionSettings::SetSoundEnable(bool value) { return SetBool(SoundKey, value); }

bool SectionSettings::MusicEnable() { return GetBool(MusicKey, true); }
bool SectionSettings::SetMusicEnable(bool value) { return SetBool(MusicKey, value); }

bool SectionSettings::IsShowTutorial() { return GetBool(TutorialKey, false); }
bool SectionSettings::SetIsShowTutorial(bool value) { return SetBool(TutorialKey, value); }

bool SectionSettings::IsShowTutorial1() { return GetBool(TutorialKey1, false); }
bool SectionSettings::SetIsShowTutorial1(bool value) { return SetBool(TutorialKey1, value); }
