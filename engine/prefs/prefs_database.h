#pragma once
// One SQLite connection holding the preference table: the schema, the prepared statements
// and the result codes. What to do about a failure (move aside, keep in memory, log) is
// decided by PreferenceStore.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A stored value: an integer or a text.
using PrefValue = std::variant<int, std::string>;
using PrefEntry = std::pair<std::string, PrefValue>;

class PrefsDatabase {
 public:
  enum class OpenResult { Ok, Corrupt, Failed };

  PrefsDatabase() = default;
  ~PrefsDatabase() { Close(); }
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Opens or creates the file (WAL journal, full sync), creates the table and checks the
  /// file. Corrupt: not a database, damaged, or not a preference table.
  OpenResult Open(const std::string& path);
  /// A private database in memory.
  OpenResult OpenInMemory();
  /// Opens an existing file for reading only, without creating or changing anything.
  OpenResult OpenForReading(const std::string& path);
  /// `checkpoint` false leaves the files as they are (a damaged store being moved aside).
  void Close(bool checkpoint = true);
  bool IsOpen() const { return db_ != nullptr; }

  /// SQLite result codes below; `value` is empty for an absent key or a value of another
  /// type than integer or text.
  int Get(std::string_view key, std::optional<PrefValue>* value);
  int Set(std::string_view key, const PrefValue& value);
  /// Writes every entry in one transaction: all of them or none.
  int SetAll(const std::vector<PrefEntry>& entries);
  int Delete(std::string_view key);
  int DeleteAll();
  /// Every integer and text value, sorted by key.
  int List(std::vector<PrefEntry>* out);
  /// Moves the write-ahead log into the main file.
  int Checkpoint();

  /// The reason of the last failure, e.g. "file is not a database".
  const std::string& error() const { return error_; }

  /// Values found at Open that are neither an integer in int range nor a text: each moved,
  /// untouched, from the table into "prefs_aside", with what it was (`what`).
  struct SetAside {
    std::string key;
    std::string what;
  };
  const std::vector<SetAside>& setAside() const { return setAside_; }

  static bool IsCorruption(int rc);

 private:
  /// `durable`: the store's own file, journalled, synced and checked.
  OpenResult OpenWith(const std::string& name, int flags, bool durable);
  int QuickCheck(bool* healthy);
  /// Sets `foreign` when the file holds tables but none of ours.
  int CheckForeign(bool* foreign);
  int MoveAsideWrongTypes();
  int PrepareStatements();
  int Exec(const char* sql);
  int Prepare(const char* sql, sqlite3_stmt** stmt);
  int Fail(int rc);
  int Step(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  std::string error_;
  std::vector<SetAside> setAside_;
};

}  // namespace engine
