#pragma once
// The persistent key-value preference store: integers and texts under text keys, in an
// SQLite file. Every write is committed before the setter returns, so a killed process
// loses nothing it was told was written.
//
// A stored value of another type (a real number, a blob, an integer beyond int range) is
// moved into the table prefs_aside at opening, with one error line, and reads as absent.
//
// A corrupt or unreadable file (also a database of another program, a pipe or a folder in
// its place) is moved aside (with its -wal and -shm files) and replaced by
// an empty store, reported by one error line. Any other failure (read-only folder, file
// locked by another process) deletes nothing: it is logged once and the store keeps its
// values in memory for the rest of the run.
//
// Safe to call from any thread; the game calls it from the main thread.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_database.h"

namespace engine {

class PreferenceStore {
 public:
  /// A store that keeps its values in memory only.
  PreferenceStore();
  /// Opens or creates the store file at `path`, creating its folder when missing.
  explicit PreferenceStore(std::string path);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The stored integer, or `defaultValue` when the key is absent or holds a text.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  /// The stored text, or `defaultValue` when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  /// Setters and deletes return false when the change could not be written to the file;
  /// it still holds for this run.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  /// Writes every pair in one transaction: after a kill, all of them or none are stored.
  bool SetInts(const std::vector<std::pair<std::string, int>>& values);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// Every key with its value, sorted by key.
  std::vector<PrefEntry> Keys() const;

  /// Writes are already durable; this also folds the write-ahead log into the main file.
  /// False when the store is not backed by its file.
  bool Save();

  /// True while values go to the file (false in memory, after a failure too).
  bool persistent() const;
  /// The file given at opening ("" for a memory store).
  const std::string& path() const { return path_; }

 private:
  // Runs `op` (returning an SQLite code); after a failure the store has restarted or moved
  // to memory, and `op` runs once more there. False when it failed both times.
  template <typename Op>
  bool Run(Op op, const char* action) const;
  // By value: the reason usually comes from the database being replaced.
  void MoveAsideAndRestart(std::string reason) const;
  void KeepInMemory(const char* action, std::string reason) const;
  void UseMemory(const std::vector<PrefEntry>& entries) const;
  /// One error line per value the database moved aside at opening.
  void ReportSetAside() const;

  std::string path_;
  // Replaced when the store restarts or moves to memory, hence mutable behind the lock.
  mutable std::unique_ptr<PrefsDatabase> db_;
  mutable bool persistent_ = false;
  mutable std::mutex mutex_;
};

}  // namespace engine
