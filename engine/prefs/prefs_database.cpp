#include "engine/prefs/prefs_database.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <filesystem>

namespace engine {
namespace {

// STRICT keeps each value's type: a text "007" stays a text instead of becoming 7.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, "
    "WITHOUT ROWID";

void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // A null pointer would bind SQL NULL; an empty key is still a key.
  const char* data = text.data() ? text.data() : "";
  sqlite3_bind_text(stmt, index, data, static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::optional<PrefValue> ColumnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
      sqlite3_int64 v = sqlite3_column_int64(stmt, column);
      if (v < INT_MIN || v > INT_MAX) return std::nullopt;
      return PrefValue(static_cast<int>(v));
    }
    case SQLITE_TEXT: {
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return PrefValue(std::string(text, sqlite3_column_bytes(stmt, column)));
    }
    default:
      return std::nullopt;
  }
}

/// A file: URI for `path`, percent-encoding everything but unreserved characters and '/'.
std::string FileUri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri;
}

}  // namespace

bool PrefsDatabase::IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::string& path) {
  return OpenWith(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true);
}

PrefsDatabase::OpenResult PrefsDatabase::OpenInMemory() {
  return OpenWith(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY,
                  false);
}

PrefsDatabase::OpenResult PrefsDatabase::OpenForReading(const std::string& path) {
  // Opening a pipe or a device would block or read garbage.
  std::error_code ec;
  if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
    error_ = "not a regular file";
    return OpenResult::Failed;
  }
  if (OpenWith(path, SQLITE_OPEN_READONLY, false) == OpenResult::Ok) return OpenResult::Ok;
  // A WAL file cannot be read where its -shm cannot be created (a read-only folder) unless
  // it is opened as immutable; the main file then holds every value of a closed store.
  std::string error = error_;
  if (OpenWith(FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false) ==
      OpenResult::Ok)
    return OpenResult::Ok;
  error_ = error;
  return OpenResult::Failed;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenWith(const std::string& name, int flags,
                                                  bool durable) {
  Close();
  error_.clear();
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    Fail(rc);
    Close();
    return OpenResult::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);

  bool creating = flags & SQLITE_OPEN_CREATE;
  if (creating && sqlite3_db_readonly(db_, "main") == 1) {
    error_ = "the file is read-only";
    Close();
    return OpenResult::Failed;
  }
  // An open succeeds on any file; the first statement that reads it tells garbage apart.
  if (durable) {
    // WAL with full sync: each write is one durable commit, and a kill loses nothing.
    rc = Exec("PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec("PRAGMA synchronous=FULL");
  }
  bool healthy = true;
  if (rc == SQLITE_OK && durable) rc = QuickCheck(&healthy);
  if (rc == SQLITE_OK && !healthy) {
    Close(false);
    return OpenResult::Corrupt;
  }
  // Another program's database is never adopted (our table would be added to it).
  bool alien = false;
  if (rc == SQLITE_OK && durable) rc = CheckForeign(&alien);
  if (rc == SQLITE_OK && alien) {
    error_ = "a database without a preference table";
    Close(false);
    return OpenResult::Corrupt;
  }
  if (rc == SQLITE_OK && creating) rc = Exec(kSchema);
  bool foreign = false;
  if (rc == SQLITE_OK) {
    rc = PrepareStatements();
    // A database without our table, or with another one of that name, is not a store file.
    foreign = rc == SQLITE_ERROR && creating;
  }
  setAside_.clear();
  if (rc == SQLITE_OK && durable) rc = MoveAsideWrongTypes();
  if (rc == SQLITE_OK) return OpenResult::Ok;

  bool corrupt = IsCorruption(rc) || foreign;
  Close(!corrupt);
  return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
}

int PrefsDatabase::QuickCheck(bool* healthy) {
  sqlite3_stmt* check = nullptr;
  int rc = Prepare("PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return rc;
  // Any answer other than one "ok" row is damage, even when the code says OK.
  int rows = 0;
  std::string problem;
  while (sqlite3_step(check) == SQLITE_ROW) {
    ++rows;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    if (problem.empty() && (!text || std::string_view(text) != "ok"))
      problem = text ? text : "damaged";
  }
  // A failed step reports its error here.
  rc = sqlite3_finalize(check);
  if (rc != SQLITE_OK) return Fail(rc);
  *healthy = problem.empty() && rows == 1;
  if (!*healthy) error_ = problem.empty() ? "damaged" : problem;
  return SQLITE_OK;
}

int PrefsDatabase::CheckForeign(bool* foreign) {
  sqlite3_stmt* stmt = nullptr;
  int rc = Prepare(
      "SELECT count(*), coalesce(sum(name='prefs'),0) FROM sqlite_schema WHERE type='table'",
      &stmt);
  if (rc != SQLITE_OK) return rc;
  rc = Step(stmt);
  if (rc == SQLITE_ROW)
    *foreign = sqlite3_column_int(stmt, 0) > 0 && sqlite3_column_int(stmt, 1) == 0;
  int done = sqlite3_finalize(stmt);
  if (rc != SQLITE_ROW) return rc;
  return done == SQLITE_OK ? SQLITE_OK : Fail(done);
}

int PrefsDatabase::MoveAsideWrongTypes() {
  constexpr const char* kWrong =
      "typeof(value) NOT IN ('integer','text') OR "
      "(typeof(value)='integer' AND (value < -2147483648 OR value > 2147483647))";
  sqlite3_stmt* find = nullptr;
  int rc = Prepare((std::string("SELECT key, typeof(value), quote(value) FROM prefs WHERE ") +
                    kWrong + " ORDER BY key")
                       .c_str(),
                   &find);
  if (rc != SQLITE_OK) return rc;
  std::vector<SetAside> found;
  while ((rc = Step(find)) == SQLITE_ROW) {
    auto text = [&](int col) {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(find, col));
      return std::string(t ? t : "", sqlite3_column_bytes(find, col));
    };
    std::string type = text(1), value = text(2);
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    found.push_back({text(0), type == "integer" ? "the integer " + value + " beyond int range"
                                                : "a " + type + " value " + value});
  }
  sqlite3_finalize(find);
  if (rc != SQLITE_DONE) return rc;
  if (found.empty()) return SQLITE_OK;
  // Kept as they were, for the player or a tool to recover; the game's key reads as absent
  // and a later write cannot destroy the original.
  std::string move =
      std::string(
          "BEGIN IMMEDIATE;"
          "CREATE TABLE IF NOT EXISTS prefs_aside(key TEXT NOT NULL, value ANY, "
          "found TEXT NOT NULL) STRICT;"
          "INSERT INTO prefs_aside SELECT key, value, datetime('now') FROM prefs WHERE ") +
      kWrong + "; DELETE FROM prefs WHERE " + kWrong + "; COMMIT;";
  rc = Exec(move.c_str());
  if (rc != SQLITE_OK) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  setAside_ = std::move(found);
  return SQLITE_OK;
}

int PrefsDatabase::PrepareStatements() {
  int rc = Prepare("SELECT value FROM prefs WHERE key=?1", &get_);
  if (rc == SQLITE_OK)
    rc = Prepare(
        "INSERT INTO prefs(key,value) VALUES(?1,?2) "
        "ON CONFLICT(key) DO UPDATE SET value=excluded.value",
        &set_);
  if (rc == SQLITE_OK) rc = Prepare("DELETE FROM prefs WHERE key=?1", &delete_);
  if (rc == SQLITE_OK) rc = Prepare("SELECT key,value FROM prefs ORDER BY key", &list_);
  return rc;
}

void PrefsDatabase::Close(bool checkpoint) {
  for (sqlite3_stmt** s : {&get_, &set_, &delete_, &list_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  // The last connection to close folds the WAL into the main file and removes it, which
  // would write into a damaged file and drop its log.
  if (db_ && !checkpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int PrefsDatabase::Fail(int rc) {
  error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return rc;
}

int PrefsDatabase::Exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? rc : Fail(rc);
}

int PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** stmt) {
  int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
  return rc == SQLITE_OK ? rc : Fail(rc);
}

int PrefsDatabase::Step(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  return Fail(rc);
}

int PrefsDatabase::Get(std::string_view key, std::optional<PrefValue>* value) {
  value->reset();
  if (!db_) return SQLITE_MISUSE;
  BindText(get_, 1, key);
  int rc = Step(get_);
  if (rc == SQLITE_ROW) *value = ColumnValue(get_, 0);
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsDatabase::Set(std::string_view key, const PrefValue& value) {
  if (!db_) return SQLITE_MISUSE;
  BindText(set_, 1, key);
  if (const int* i = std::get_if<int>(&value))
    sqlite3_bind_int64(set_, 2, *i);
  else
    BindText(set_, 2, std::get<std::string>(value));
  int rc = Step(set_);
  sqlite3_reset(set_);
  sqlite3_clear_bindings(set_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsDatabase::SetAll(const std::vector<PrefEntry>& entries) {
  if (!db_) return SQLITE_MISUSE;
  int rc = Exec("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  for (const auto& [key, value] : entries)
    if ((rc = Set(key, value)) != SQLITE_OK) break;
  if (rc == SQLITE_OK) rc = Exec("COMMIT");
  if (rc != SQLITE_OK) {
    std::string why = error_;  // the rollback must not hide the reason
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    error_ = why;
  }
  return rc;
}

int PrefsDatabase::Delete(std::string_view key) {
  if (!db_) return SQLITE_MISUSE;
  BindText(delete_, 1, key);
  int rc = Step(delete_);
  sqlite3_reset(delete_);
  sqlite3_clear_bindings(delete_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsDatabase::DeleteAll() { return db_ ? Exec("DELETE FROM prefs") : SQLITE_MISUSE; }

int PrefsDatabase::List(std::vector<PrefEntry>* out) {
  out->clear();
  if (!db_) return SQLITE_MISUSE;
  int rc;
  while ((rc = Step(list_)) == SQLITE_ROW) {
    std::optional<PrefValue> v = ColumnValue(list_, 1);
    if (!v) continue;
    auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list_, 0));
    out->emplace_back(std::string(key, sqlite3_column_bytes(list_, 0)), std::move(*v));
  }
  sqlite3_reset(list_);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int PrefsDatabase::Checkpoint() {
  if (!db_) return SQLITE_MISUSE;
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK ? rc : Fail(rc);
}

}  // namespace engine
