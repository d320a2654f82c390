// The preference store: values and their types survive reopening, keys are data and never
// SQL, and the process-wide accessor works in memory until a file is opened.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/temp_dir.h"

namespace engine {
namespace prefs_store_test {

namespace fs = std::filesystem;

TEST(PreferenceStore, ValuesSurviveReopeningAndListSorted) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  {
    PreferenceStore store(file);
    ASSERT_TRUE(store.persistent());
    EXPECT_TRUE(store.SetInt("LastLevelKey", 7));
    EXPECT_TRUE(store.SetString("adsInfor0", "{\"name\":\"x\"}"));
    EXPECT_TRUE(store.SetInt("CurrentLevelKey", 5));
    EXPECT_TRUE(store.SetInt("CurrentLevelKey", 6));  // overwrite
    EXPECT_TRUE(store.SetInt("Gone", 1));
    EXPECT_TRUE(store.DeleteKey("Gone"));
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("LastLevelKey", 1), 7);
  EXPECT_EQ(store.GetInt("CurrentLevelKey", 1), 6);
  EXPECT_EQ(store.GetString("adsInfor0"), "{\"name\":\"x\"}");
  EXPECT_FALSE(store.HasKey("Gone"));
  std::vector<PrefEntry> expected = {
      {"CurrentLevelKey", 6}, {"LastLevelKey", 7}, {"adsInfor0", std::string("{\"name\":\"x\"}")}};
  EXPECT_EQ(store.Keys(), expected);
  EXPECT_TRUE(store.Save());

  EXPECT_TRUE(store.DeleteAll());
  PreferenceStore again(file);
  EXPECT_TRUE(again.Keys().empty());
}

TEST(PreferenceStore, EachValueKeepsItsType) {
  PreferenceStore store;
  store.SetString("Text007", "007");
  store.SetInt("Int", 42);
  store.SetString("Empty", "");
  store.SetInt("Min", INT_MIN);
  store.SetInt("Max", INT_MAX);
  store.SetInt("Changed", 3);
  store.SetString("Changed", "three");

  struct Case {
    const char* key;
    int asInt;             // GetInt with default -1
    const char* asString;  // GetString with default "def"
    bool has;
  } cases[] = {
      {"Text007", -1, "007", true},  // a numeric text stays a text
      {"Int", 42, "def", true},
      {"Empty", -1, "", true},  // an empty text is still a stored key
      {"Min", INT_MIN, "def", true},
      {"Max", INT_MAX, "def", true},
      {"Changed", -1, "three", true},  // the last write decides the type
      {"Absent", -1, "def", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(store.GetString(c.key, "def"), c.asString) << c.key;
    EXPECT_EQ(store.HasKey(c.key), c.has) << c.key;
  }
}

TEST(PreferenceStore, KeysAreDataNotSql) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  const std::string keys[] = {
      "x'); DROP TABLE prefs; --", "a\"b", "?1", "%_*", "", "Kl\xC3\xA4nge"};
  {
    PreferenceStore store(file);
    store.SetInt("Other", 9);
    for (size_t i = 0; i < std::size(keys); ++i) store.SetInt(keys[i], static_cast<int>(i));
  }
  PreferenceStore store(file);
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  EXPECT_EQ(store.GetInt("Other"), 9);
  EXPECT_EQ(store.Keys().size(), std::size(keys) + 1);
}

TEST(PlayerPrefs, WorksInMemoryUntilAFileIsOpened) {
  TempDir dir;
  std::string file = dir.File("data/prefs.db");  // the folder does not exist yet

  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::persistent());
  PlayerPrefs::SetInt("SoundKey", 0);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundKey", 1), 0);
  EXPECT_FALSE(PlayerPrefs::Save());

  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_FALSE(PlayerPrefs::HasKey("SoundKey"));  // memory values are not carried over
  EXPECT_TRUE(PlayerPrefs::SetInt("MusicKey", 0));
  EXPECT_TRUE(PlayerPrefs::SetString("Name", "abc"));
  EXPECT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("MusicKey"));

  ASSERT_TRUE(PlayerPrefs::Open(file));
  EXPECT_EQ(PlayerPrefs::GetInt("MusicKey", 1), 0);
  EXPECT_EQ(PlayerPrefs::GetString("Name"), "abc");
  EXPECT_TRUE(PlayerPrefs::DeleteKey("Name"));
  EXPECT_EQ(PlayerPrefs::Keys().size(), 1u);
  PlayerPrefs::Close();
}

}  // namespace prefs_store_test
}  // namespace engine
