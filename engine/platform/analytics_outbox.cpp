#include "engine/platform/analytics_outbox.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "engine/log/log.h"

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

// AUTOINCREMENT: an id is never handed out twice, even after the newest entries were sent.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "record TEXT NOT NULL) STRICT;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) STRICT";

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// A statement finalised when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  /// Steps once; remembers the code of a failure.
  int Step() {
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
    return rc;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::string RandomId() {
  std::random_device device;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string id;
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[nibble(device)];
  return id;
}

/// Moves the damaged file and its companions to a free name beside it; false when the main
/// file cannot be moved (then nothing is touched).
bool MoveAside(const std::string& path, std::string* aside) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path + ".corrupt-" + stamp;
  *aside = base;
  std::error_code ec;
  for (int n = 2; fs::exists(*aside, ec); ++n) *aside = base + "-" + std::to_string(n);
  fs::rename(path, *aside, ec);
  if (ec) return false;
  // A stale log paired with a new main file would damage it, so the whole set moves.
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, *aside + suffix, ec);
  return true;
}

}  // namespace

bool AnalyticsOutbox::Open(const std::string& path, std::string* error) {
  Close();
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string why;
  Opened result = OpenFile(path, &why);
  if (result == Opened::Corrupt) {
    std::string aside;
    if (!MoveAside(path, &aside)) {
      *error = path + " is damaged (" + why + ") and cannot be moved aside";
      return false;
    }
    log::Error("Analytics outbox " + path + " is damaged (" + why + "); moved it to " + aside +
               " and started an empty one");
    result = OpenFile(path, &why);
  }
  if (result != Opened::Ok) {
    *error = path + ": " + why;
    return false;
  }
  path_ = path;
  return true;
}

AnalyticsOutbox::Opened AnalyticsOutbox::OpenFile(const std::string& path, std::string* error) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return Opened::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // The open succeeds on any file; the first statements tell a damaged one apart. Each record
  // is one WAL commit: a killed process loses none, and NORMAL sync keeps a commit to tens of
  // microseconds on the main thread (only a power cut may lose the last few).
  bool ok = Exec("PRAGMA journal_mode=WAL", error) && Exec("PRAGMA synchronous=NORMAL", error) &&
            Exec(kSchema, error);
  if (ok) {
    Statement check(db_, "PRAGMA quick_check");
    std::string answer;
    int rows = 0;
    while (check.ok() && check.Step() == SQLITE_ROW) {
      ++rows;
      auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
      if (answer.empty()) answer = text ? text : "";
    }
    if (!check.ok()) {
      *error = sqlite3_errmsg(db_);
      rc = check.rc();
      ok = false;
    } else if (rows != 1 || answer != "ok") {
      *error = answer.empty() ? "damaged" : answer;
      Close();
      return Opened::Corrupt;
    }
  }
  // A table of that name with other columns is not an outbox.
  if (ok) {
    Statement probe(db_, "SELECT id, record FROM outbox LIMIT 0");
    if (!probe.ok()) {
      *error = "not an analytics outbox (" + std::string(sqlite3_errmsg(db_)) + ")";
      Close();
      return Opened::Corrupt;
    }
  }
  if (ok) ok = ReadOrMakeId(error);
  if (ok) return Opened::Ok;
  if (rc == SQLITE_OK) rc = sqlite3_extended_errcode(db_);
  Close();
  return IsCorruption(rc) ? Opened::Corrupt : Opened::Failed;
}

bool AnalyticsOutbox::Exec(const char* sql, std::string* error) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = sqlite3_errmsg(db_);
  return false;
}

bool AnalyticsOutbox::ReadOrMakeId(std::string* error) {
  {
    Statement read(db_, "SELECT value FROM meta WHERE key='outbox_id'");
    if (read.ok() && read.Step() == SQLITE_ROW) {
      outboxId_ = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
      return true;
    }
    if (!read.ok()) {
      *error = sqlite3_errmsg(db_);
      return false;
    }
  }
  Statement write(db_, "INSERT INTO meta(key, value) VALUES('outbox_id', ?1)");
  std::string id = RandomId();
  if (write.ok()) sqlite3_bind_text(write.get(), 1, id.c_str(), -1, SQLITE_TRANSIENT);
  if (!write.ok() || write.Step() != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  outboxId_ = id;
  return true;
}

void AnalyticsOutbox::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void AnalyticsOutbox::Fail(const char* action) {
  log::Error("Analytics outbox " + path_ + ": cannot " + action + " (" +
             (db_ ? sqlite3_errmsg(db_) : "not open") + ")");
}

bool AnalyticsOutbox::Add(const std::string& record) {
  if (!db_) {
    Fail("store a record");
    return false;
  }
  Statement insert(db_, "INSERT INTO outbox(record) VALUES(?1)");
  if (insert.ok())
    sqlite3_bind_text(insert.get(), 1, record.data(), static_cast<int>(record.size()),
                      SQLITE_TRANSIENT);
  if (!insert.ok() || insert.Step() != SQLITE_DONE) {
    Fail("store a record");
    return false;
  }
  return true;
}

std::vector<OutboxEntry> AnalyticsOutbox::Oldest(int limit) {
  std::vector<OutboxEntry> out;
  if (!db_) return out;
  Statement select(db_, "SELECT id, record FROM outbox ORDER BY id LIMIT ?1");
  if (select.ok()) sqlite3_bind_int(select.get(), 1, limit);
  while (select.ok() && select.Step() == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    out.push_back({sqlite3_column_int64(select.get(), 0),
                   std::string(text ? text : "", sqlite3_column_bytes(select.get(), 1))});
  }
  if (!select.ok()) Fail("read records");
  return out;
}

bool AnalyticsOutbox::Remove(const std::vector<long long>& ids) {
  if (!db_) {
    Fail("remove sent records");
    return false;
  }
  // One transaction: a batch is removed whole or not at all.
  std::string why;
  if (!Exec("BEGIN IMMEDIATE", &why)) {
    Fail("remove sent records");
    return false;
  }
  Statement remove(db_, "DELETE FROM outbox WHERE id=?1");
  for (long long id : ids) {
    if (!remove.ok()) break;
    sqlite3_bind_int64(remove.get(), 1, id);
    remove.Step();
    sqlite3_reset(remove.get());
  }
  if (!remove.ok() || !Exec("COMMIT", &why)) {
    Fail("remove sent records");
    Exec("ROLLBACK", &why);
    return false;
  }
  return true;
}

long long AnalyticsOutbox::Count() {
  if (!db_) return -1;
  Statement count(db_, "SELECT count(*) FROM outbox");
  if (!count.ok() || count.Step() != SQLITE_ROW) return -1;
  return sqlite3_column_int64(count.get(), 0);
}

}  // namespace engine::platform
