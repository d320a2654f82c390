#pragma once
// Every preference key of the game and typed accessors for the progress and switch keys.
// Nothing is cached: each read asks the preference store at the moment of the call.
//
// Each property is a pair of static functions, `Name()` to read and `SetName(value)` to
// write: LastLevel, CurrentLevel, IsWinAll, FirstOpen, SoundEnable, MusicEnable,
// IsShowTutorial, IsShowTutorial1. TotalLevel is a constant.
//
// Booleans are stored as 1 and 0 and read as true only when the stored integer is exactly 1,
// so an absent key gives the default and any other integer reads as false. Integer setters
// store the value unchanged; callers clamp level numbers.

class SectionSettings {
 public:
  SectionSettings() = delete;

  /// Number of levels.
  static constexpr int TotalLevel = 96;

  static constexpr const char* SoundKey = "SoundKey";
  static constexpr const char* MusicKey = "MusicKey";
  static constexpr const char* LastLevelKey = "LastLevelKey";
  static constexpr const char* FirstOpenKey = "FirstOpenKey";
  static constexpr const char* WinAll = "WinAllKey";
  static constexpr const char* CurrentLevelkey = "CurrentLevelKey";
  static constexpr const char* TutorialKey = "TutorialKey";
  static constexpr const char* TutorialKey1 = "TutorialKey1";
  // Keys of the rate prompt and the cross-promotion records.
  static constexpr const char* HasRateKey = "HasRateKey";
  static constexpr const char* RateLevelKey = "RateLevelKey";
  static constexpr const char* CrossTotalKey = "CROSS_TOTAL";
  /// Followed by the record number: "adsInfor0", "adsInfor1", ...
  static constexpr const char* AdsInforPrefix = "adsInfor";

  /// The highest unlocked level, default 1. A stored number outside 1 to TotalLevel (a
  /// damaged store) reads clamped into that range, with one error line per run.
  static int LastLevel();
  static void SetLastLevel(int level);
  /// The level to resume; while never stored, the current LastLevel. A stored number
  /// outside 1 to TotalLevel reads as LastLevel, with one error line per run.
  static int CurrentLevel();
  static void SetCurrentLevel(int level);
  /// Writes the frontier (unless `lastLevel` is negative: unchanged), the level to resume
  /// and, when `winAll`, the win-all flag in one transaction, so that a kill never leaves
  /// one written without the others.
  static void SetProgress(int lastLevel, int currentLevel, bool winAll = false);

  static bool IsWinAll();  ///< default false
  static bool SetIsWinAll(bool value);
  static bool FirstOpen();  ///< default true
  static bool SetFirstOpen(bool value);
  static bool SoundEnable();  ///< default true
  static bool SetSoundEnable(bool value);
  static bool MusicEnable();  ///< default true
  static bool SetMusicEnable(bool value);
  static bool IsShowTutorial();  ///< "TutorialKey", default false
  static bool SetIsShowTutorial(bool value);
  static bool IsShowTutorial1();  ///< "TutorialKey1", default false
  static bool SetIsShowTutorial1(bool value);

  /// The boolean storage rule for any key. The setter is false when the value could not be
  /// written to the store's file (it still holds for this run).
  static bool GetBool(const char* key, bool defaultValue);
  static bool SetBool(const char* key, bool value);
};
