/*
 * Wraps the preference store in typed reads and writes for the game's progress and its on/off
 * switches. Level numbers go out unchecked, so the range check sits in the level getters: a bad
 * stored number is replaced by a usable one and reported, while the store itself keeps it.
 * CurrentLevel uses LastLevel both as its default and as its fallback, so both getters return a
 * level from 1 to TotalLevel.
 */
#include "settings/section_settings.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"

using engine::PlayerPrefs;

namespace {

bool IsLevel(int n) { return n >= 1 && n <= SectionSettings::TotalLevel; }

// Once per bad value: the getters are read every frame by some screens.
void ReportBadLevel(const char* key, int stored, int used) {
  static std::map<std::string, int> reported;  // main thread only, like every game read
  auto [it, fresh] = reported.try_emplace(key, stored);
  // Only a repeat of the value last reported for this key is silent: reads of 0, 0, 97 log twice,
  // and 0, 97, 0 log three times.
  if (!fresh && it->second == stored) return;
  it->second = stored;
  engine::log::Error(std::string("Preference store: ") + key + " holds " + std::to_string(stored) +
                     ", not a level from 1 to " + std::to_string(SectionSettings::TotalLevel) +
                     "; using level " + std::to_string(used));
}

}  // namespace

bool SectionSettings::GetBool(const char* key, bool defaultValue) {
  return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool SectionSettings::SetBool(const char* key, bool value) {
  return PlayerPrefs::SetInt(key, value ? 1 : 0);
}

int SectionSettings::LastLevel() {
  int stored = PlayerPrefs::GetInt(LastLevelKey, 1);
  if (IsLevel(stored)) return stored;
  // A stored 0 or -5 is used as 1, and 200 as 96.
  int used = std::clamp(stored, 1, TotalLevel);
  ReportBadLevel(LastLevelKey, stored, used);
  return used;
}
void SectionSettings::SetLastLevel(int level) { PlayerPrefs::SetInt(LastLevelKey, level); }

int SectionSettings::CurrentLevel() {
  // Read before the resume level is known to need it, so a bad frontier is reported from here too.
  int last = LastLevel();
  int stored = PlayerPrefs::GetInt(CurrentLevelkey, last);
  if (IsLevel(stored)) return stored;
  ReportBadLevel(CurrentLevelkey, stored, last);
  return last;
}

void SectionSettings::SetProgress(int lastLevel, int currentLevel, bool winAll) {
  std::vector<std::pair<std::string, int>> values;
  if (lastLevel >= 0) values.emplace_back(LastLevelKey, lastLevel);
  values.emplace_back(CurrentLevelkey, currentLevel);
  // False leaves a flag stored earlier as it is; clearing it takes SetIsWinAll(false).
  if (winAll) values.emplace_back(WinAll, 1);
  PlayerPrefs::SetInts(values);
}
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
