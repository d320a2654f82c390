#pragma once
// The process-wide preference store used by game code. The program opens its file at start
// (PlayerPrefs::Open(<data-dir>/prefs.db)); until then, and after Close, values live in
// memory only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace engine {

class PlayerPrefs {
 public:
  /// Opens the store file; the values held in memory so far are dropped. False when the
  /// store is not backed by the file (the failure was logged; it runs in memory).
  static bool Open(const std::string& path);
  /// Closes the file; later calls work on an empty store in memory.
  static void Close();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  /// Setters return false when the value could not be written to the file.
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);
  /// Writes every pair in one transaction (all or none survive a kill).
  static bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  /// Every key with its value, sorted by key.
  static std::vector<PrefEntry> Keys();
  /// Every write is already durable; see PreferenceStore::Save.
  static bool Save();
  /// True while the open store writes to its file.
  static bool persistent();
};

}  // namespace engine
