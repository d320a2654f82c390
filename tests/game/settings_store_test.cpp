// The progress and switch keys on a real store file: defaults, the boolean rule (only a
// stored 1 is true), CurrentLevel following LastLevel until it is stored, no caching.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "settings/section_settings.h"
#include "tests/engine/error_lines.h"

namespace settings_store_test {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Checks the settings accessors against a real preference file that is created for each test and
// removed after it. A table pairs every switch's key with its default, getter and setter, so the
// same loops test the defaults, the reading rule and the stored form. The level tests write
// through the accessors or straight into PlayerPrefs and then read through the other side, which
// shows that no copy is held in between. Out-of-range levels are corrected on reading while the
// stored number stays as it was.
struct BoolProperty {
  const char* key;
  bool defaultValue;
  bool (*get)();
  bool (*set)(bool);
};

// The keys are spelled out as literals, so changing a key's name in the settings breaks these
// tests instead of silently losing stored values. A row added here is covered by all the table
// loops.
const BoolProperty kBoolProperties[] = {
    {"WinAllKey", false, &SectionSettings::IsWinAll, &SectionSettings::SetIsWinAll},
    {"FirstOpenKey", true, &SectionSettings::FirstOpen, &SectionSettings::SetFirstOpen},
    {"SoundKey", true, &SectionSettings::SoundEnable, &SectionSettings::SetSoundEnable},
    {"MusicKey", true, &SectionSettings::MusicEnable, &SectionSettings::SetMusicEnable},
    {"TutorialKey", false, &SectionSettings::IsShowTutorial, &SectionSettings::SetIsShowTutorial},
    {"TutorialKey1", false, &SectionSettings::IsShowTutorial1,
     &SectionSettings::SetIsShowTutorial1},
};

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The process id keeps parallel test processes apart, and the removal clears leftovers of an
  // earlier process with the same id. It removes the folder as well, so Open has to create it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zentrovo_settings_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    ASSERT_TRUE(PlayerPrefs::Open((dir_ / "prefs.db").string()));
  }
  // The store is closed before its folder is deleted, so no open file is left behind for the next
  // test.
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SettingsStoreTest, EmptyStoreReadsAsAFreshInstall) {
  EXPECT_EQ(SectionSettings::LastLevel(), 1);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
  for (const auto& p : kBoolProperties) EXPECT_EQ(p.get(), p.defaultValue) << p.key;
  EXPECT_FALSE(SectionSettings::GetBool(SectionSettings::HasRateKey, false));
  EXPECT_EQ(PlayerPrefs::Keys().size(), 0u) << "reading stores nothing";
}

TEST_F(SettingsStoreTest, OnlyAStoredOneReadsTrue) {
  for (const auto& p : kBoolProperties) {
    // The values 2 and -1 would read as true under a plain non-zero test.
    for (int stored : {1, 0, 2, -1}) {
      PlayerPrefs::SetInt(p.key, stored);
      EXPECT_EQ(p.get(), stored == 1) << p.key << " = " << stored;
    }
  }
}

TEST_F(SettingsStoreTest, BooleanSettersStoreOneOrZero) {
  for (const auto& p : kBoolProperties) {
    for (bool value : {false, true}) {
      EXPECT_TRUE(p.set(value)) << p.key;
      // The fallback of -1 tells a key that was never written from a stored 0.
      EXPECT_EQ(PlayerPrefs::GetInt(p.key, -1), value ? 1 : 0) << p.key;
      EXPECT_EQ(p.get(), value) << p.key;
    }
  }
}

TEST_F(SettingsStoreTest, SetterReportsAWriteThatMissedTheFile) {
  PlayerPrefs::Close();  // values now live in memory only
  EXPECT_FALSE(SectionSettings::SetSoundEnable(false));
  EXPECT_FALSE(SectionSettings::SoundEnable()) << "the value still holds for the run";
}

TEST_F(SettingsStoreTest, CurrentLevelFollowsLastLevelUntilStored) {
  SectionSettings::SetLastLevel(7);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 7);
  // The 7 above is worked out on each read; asking for the current level must not store it.
  EXPECT_FALSE(PlayerPrefs::HasKey(SectionSettings::CurrentLevelkey));

  SectionSettings::SetCurrentLevel(3);
  SectionSettings::SetLastLevel(9);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 3);
  EXPECT_EQ(SectionSettings::LastLevel(), 9);
}

TEST_F(SettingsStoreTest, ReadsGoToTheStoreAndIntegersAreStoredUnchanged) {
  EXPECT_EQ(SectionSettings::LastLevel(), 1);
  // The literal key goes around the accessor, so a value cached by the read above would still give
  // 1.
  PlayerPrefs::SetInt("LastLevelKey", 5);  // a caller writing the key directly
  EXPECT_EQ(SectionSettings::LastLevel(), 5);

  SectionSettings::SetLastLevel(120);  // clamping is the caller's duty
  EXPECT_EQ(PlayerPrefs::GetInt("LastLevelKey"), 120);
  EXPECT_EQ(SectionSettings::TotalLevel, 96);
}

}  // namespace settings_store_test

namespace settings_store_test {

TEST_F(SettingsStoreTest, StoredLevelsOutsideTheGameReadAsPlayableLevelsWithOneLine) {
  engine::ErrorLines errors;
  // In the first two cases a bad current level falls back to the last level, 7. With -3 and
  // nothing stored, both read as 1, while 500 is cut to 96 and leaves the valid 4 alone. The last
  // case shows that a current level beyond the last one is accepted as long as it exists in the
  // game.
  struct Case {
    int last, current;  // stored; 0 = absent
    int wantLast, wantCurrent;
  } cases[] = {
      {7, -5, 7, 7}, {7, 2147483647, 7, 7}, {-3, 0, 1, 1}, {500, 4, 96, 4}, {7, 96, 7, 96},
  };
  for (const Case& c : cases) {
    PlayerPrefs::DeleteAll();
    errors.lines.clear();
    PlayerPrefs::SetInt(SectionSettings::LastLevelKey, c.last);
    if (c.current) PlayerPrefs::SetInt(SectionSettings::CurrentLevelkey, c.current);
    // Three reads of the same bad value must still produce one error line, not three.
    for (int read = 0; read < 3; ++read) {
      EXPECT_EQ(SectionSettings::LastLevel(), c.wantLast) << c.last;
      EXPECT_EQ(SectionSettings::CurrentLevel(), c.wantCurrent) << c.current;
    }
    // Each comparison adds 0 or 1: 500 with 4 gives 1, and 7 with 96 gives 0. A current of 0 is
    // not counted because it marks an absent key here.
    size_t bad = (c.last < 1 || c.last > 96) + (c.current < 0 || c.current > 96);
    EXPECT_EQ(errors.lines.size(), bad) << c.last << " " << c.current;
    for (const std::string& line : errors.lines)
      EXPECT_NE(line.find("not a level from 1 to 96"), std::string::npos) << line;
    EXPECT_EQ(PlayerPrefs::GetInt(SectionSettings::LastLevelKey), c.last) << "nothing rewritten";
  }
}

TEST_F(SettingsStoreTest, ProgressKeysAreWrittenTogether) {
  SectionSettings::SetProgress(12, 12);
  EXPECT_EQ(SectionSettings::LastLevel(), 12);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 12);
  EXPECT_FALSE(SectionSettings::IsWinAll());
  // A last level of -1 means "leave it as it is", so 12 survives while the current level moves to
  // 4.
  SectionSettings::SetProgress(-1, 4);  // a replay: the frontier stays
  EXPECT_EQ(SectionSettings::LastLevel(), 12);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 4);
  SectionSettings::SetProgress(96, 96, true);
  EXPECT_TRUE(SectionSettings::IsWinAll());
  // A reopened file holds all of them: they are one committed transaction.
  PlayerPrefs::Open((dir_ / "prefs.db").string());
  EXPECT_EQ(SectionSettings::LastLevel(), 96);
  EXPECT_EQ(SectionSettings::CurrentLevel(), 96);
  EXPECT_TRUE(SectionSettings::IsWinAll());
}

}  // namespace settings_store_test
