/*
 * Keeps records in one SQLite table, and the file's random id and drop totals in a second. Open
 * prepares the file through OpenFile, replaces a damaged one, then counts and trims; Add and
 * Remove work on the handle it leaves in db_. count_ mirrors the number of rows, so that Trim need
 * not count them after every Add. Statements are finalised by scope, and Fail logs the
 * connection's latest error.
 */
#include "engine/platform/analytics_outbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
    "record TEXT NOT NULL, added INTEGER) STRICT;"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) STRICT";

constexpr double kMsPerDay = 86400000.0;

// The meta key that holds a reason's running total. The strings are part of the file format: after
// a rename, existing files would count that reason from zero again.
const char* DropKey(OutboxDrop reason) {
  switch (reason) {
    case OutboxDrop::Refused:
      return "dropped_refused";
    case OutboxDrop::TooOld:
      return "dropped_too_old";
    default:
      return "dropped_overflow";
  }
}

// Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

/// A statement finalised when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts; callers test ok() before
    // they bind or step.
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return rc_ == SQLITE_OK; }
  int rc() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  /// Steps once; remembers the code of a failure.
  int Step() {
    int rc = sqlite3_step(stmt_);
    // ROW and DONE leave rc_ alone, so after a loop ok() tells the end of the rows from an error.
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
  // 32 digits of 4 random bits each make 128 bits, so two files practically never share an id.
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
  // A name already in use gets a counter: base, then base-2, base-3. Two damaged files within one
  // second thus do not overwrite each other.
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
    // Tried once more only: if the new file fails as well, Open gives up with the reason.
    result = OpenFile(path, &why);
  }
  if (result != Opened::Ok) {
    *error = path + ": " + why;
    return false;
  }
  path_ = path;
  // Rows left by an earlier run have to be counted first, because Trim compares count_ with the
  // limit.
  count_ = Count();
  Trim();
  return true;
}

// Each path that does not return Ok closes the handle first, so db_ is null whenever Open moves
// the file aside or reports failure.
AnalyticsOutbox::Opened AnalyticsOutbox::OpenFile(const std::string& path, std::string* error) {
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // SQLite usually hands back a handle even when the open fails, and that handle must be closed
    // too.
    Close();
    return Opened::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Waits up to two seconds for a lock held by another connection instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db_, 2000);
  // The open succeeds on any file; the first statements tell a damaged one apart. Each record
  // is one WAL commit: a killed process loses none, and NORMAL sync keeps a commit to tens of
  // microseconds on the main thread (only a power cut may lose the last few).
  bool ok = Exec("PRAGMA journal_mode=WAL", error) && Exec("PRAGMA synchronous=NORMAL", error) &&
            Exec(kSchema, error);
  if (ok) {
    // A healthy file answers with a single row, "ok". A damaged one describes its problems in
    // rows, and the first text found becomes the reason.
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
    // LIMIT 0 asks for no rows: preparing the statement is enough to learn whether the columns
    // exist.
    Statement probe(db_, "SELECT id, record FROM outbox LIMIT 0");
    if (!probe.ok()) {
      *error = "not an analytics outbox (" + std::string(sqlite3_errmsg(db_)) + ")";
      Close();
      return Opened::Corrupt;
    }
  }
  if (ok) ok = AddTimeColumn(error) && ReadOrMakeId(error);
  if (ok) return Opened::Ok;
  // When a step other than quick_check failed, rc still holds the OK of the open, so the code
  // comes from the connection, and it has to be read before Close.
  if (rc == SQLITE_OK) rc = sqlite3_extended_errcode(db_);
  Close();
  // SQLITE_BUSY, for one, gives Failed, so a file that is merely locked is not moved aside with
  // its records.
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
    // Only a read that worked and found no row goes on to make an id. A new id after a failed read
    // would change the keys of the records already queued.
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
  // Set only after the insert succeeded, so the id used in keys is the one in the file.
  outboxId_ = id;
  return true;
}

// Files from before the age limit have no time per record: their records count from now.
bool AnalyticsOutbox::AddTimeColumn(std::string* error) {
  // The statement is prepared and never stepped; a failure is taken to mean that the column is
  // missing.
  if (Statement(db_, "SELECT added FROM outbox LIMIT 0").ok()) return true;
  if (!Exec("ALTER TABLE outbox ADD COLUMN added INTEGER", error)) return false;
  Statement stamp(db_, "UPDATE outbox SET added=?1 WHERE added IS NULL");
  if (stamp.ok()) sqlite3_bind_int64(stamp.get(), 1, Now());
  if (!stamp.ok() || stamp.Step() != SQLITE_DONE) {
    *error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

long long AnalyticsOutbox::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Runs a DELETE with one parameter and returns the number of rows removed. A failure returns 0, so
// Trim leaves count_ and the drop totals as they were.
long long AnalyticsOutbox::Delete(const char* sql, long long value) {
  Statement del(db_, sql);
  if (del.ok()) sqlite3_bind_int64(del.get(), 1, value);
  if (!del.ok() || del.Step() != SQLITE_DONE) {
    Fail("drop old records");
    return 0;
  }
  return sqlite3_changes64(db_);
}

void AnalyticsOutbox::Trim() {
  if (!db_) return;
  // With the default of 30 days the cutoff lies 30 * 86400000 = 2592000000 ms before now.
  long long cutoff = Now() - static_cast<long long>(limits_.maxAgeDays * kMsPerDay);
  // Starting at the cutoff makes an empty table or a failed read mean that nothing is too old.
  long long oldest = cutoff;
  {
    // Looks at the row with the lowest id alone. The column has no index, so the DELETE below has
    // to scan the table, which would be costly after every Add.
    Statement first(db_, "SELECT added FROM outbox ORDER BY id LIMIT 1");
    if (first.ok() && first.Step() == SQLITE_ROW) oldest = sqlite3_column_int64(first.get(), 0);
  }
  if (oldest < cutoff) {
    long long n = Delete("DELETE FROM outbox WHERE added < ?1", cutoff);
    count_ -= n;
    if (n > 0) {
      CountDropped(OutboxDrop::TooOld, n);
      char days[32];
      std::snprintf(days, sizeof days, "%g", limits_.maxAgeDays);
      log::Error("Analytics outbox: dropped " + std::to_string(n) + " unsent records older than " +
                 days + " days");
    }
  }
  // A maxRecords of zero or less turns this limit off.
  if (limits_.maxRecords > 0 && count_ > limits_.maxRecords) {
    // Down to nine tenths, so that a full outbox drops (and says so) now and then, not at
    // every record.
    long long keep = std::max(1LL, limits_.maxRecords - limits_.maxRecords / 10);
    // With maxRecords 10000 and 10001 rows, keep is 9000 and the 1001 lowest ids are deleted.
    long long n =
        Delete("DELETE FROM outbox WHERE id IN (SELECT id FROM outbox ORDER BY id LIMIT ?1)",
               count_ - keep);
    count_ -= n;
    if (n > 0) {
      CountDropped(OutboxDrop::Overflow, n);
      log::Error("Analytics outbox: more than " + std::to_string(limits_.maxRecords) +
                 " unsent records; dropped the " + std::to_string(n) + " oldest");
    }
  }
}

void AnalyticsOutbox::CountDropped(OutboxDrop reason, long long n) {
  if (!db_ || n <= 0) return;
  // The first drop for a reason inserts its row; later ones meet the primary key and overwrite the
  // value.
  Statement write(db_,
                  "INSERT INTO meta(key, value) VALUES(?1, ?2) "
                  "ON CONFLICT(key) DO UPDATE SET value=excluded.value");
  // The total is read, raised and stored as text, as the strict TEXT column wants: 12 in the file
  // and 3 more dropped write "15".
  std::string total = std::to_string(Dropped(reason) + n);
  if (write.ok()) {
    sqlite3_bind_text(write.get(), 1, DropKey(reason), -1, SQLITE_STATIC);
    sqlite3_bind_text(write.get(), 2, total.c_str(), -1, SQLITE_TRANSIENT);
  }
  if (!write.ok() || write.Step() != SQLITE_DONE) Fail("count dropped records");
}

long long AnalyticsOutbox::Dropped(OutboxDrop reason) {
  if (!db_) return 0;
  Statement read(db_, "SELECT value FROM meta WHERE key=?1");
  if (read.ok()) sqlite3_bind_text(read.get(), 1, DropKey(reason), -1, SQLITE_STATIC);
  // A reason without a row has had no drops yet.
  if (!read.ok() || read.Step() != SQLITE_ROW) return 0;
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.get(), 0));
  return text ? std::atoll(text) : 0;
}

void AnalyticsOutbox::Close() {
  // OpenFile calls Close while its check or probe statement is still alive. sqlite3_close_v2
  // allows that and frees the connection when the last statement is finalised; sqlite3_close would
  // refuse.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Reports the latest error of the connection, so call it before anything else runs on db_.
void AnalyticsOutbox::Fail(const char* action) {
  log::Error("Analytics outbox " + path_ + ": cannot " + action + " (" +
             (db_ ? sqlite3_errmsg(db_) : "not open") + ")");
}

bool AnalyticsOutbox::Add(const std::string& record) {
  if (!db_) {
    Fail("store a record");
    return false;
  }
  Statement insert(db_, "INSERT INTO outbox(record, added) VALUES(?1, ?2)");
  if (insert.ok()) {
    sqlite3_bind_text(insert.get(), 1, record.data(), static_cast<int>(record.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert.get(), 2, Now());
  }
  // Outside a transaction the insert commits by itself, so DONE means that the record is in the
  // file.
  if (!insert.ok() || insert.Step() != SQLITE_DONE) {
    Fail("store a record");
    return false;
  }
  // Raised before Trim, which may delete rows at once and lowers count_ by their number.
  ++count_;
  Trim();
  return true;
}

std::vector<OutboxEntry> AnalyticsOutbox::Oldest(int limit) {
  std::vector<OutboxEntry> out;
  if (!db_) return out;
  Statement select(db_, "SELECT id, record FROM outbox ORDER BY id LIMIT ?1");
  if (select.ok()) sqlite3_bind_int(select.get(), 1, limit);
  while (select.ok() && select.Step() == SQLITE_ROW) {
    // The text is fetched before its length, so that sqlite3_column_bytes gives the size of the
    // UTF-8 form.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
    out.push_back({sqlite3_column_int64(select.get(), 0),
                   std::string(text ? text : "", sqlite3_column_bytes(select.get(), 1))});
  }
  // Rows read before the error are still returned.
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
  // IMMEDIATE takes the write lock now, so a lock held elsewhere shows here and not halfway
  // through the deletes.
  if (!Exec("BEGIN IMMEDIATE", &why)) {
    Fail("remove sent records");
    return false;
  }
  Statement remove(db_, "DELETE FROM outbox WHERE id=?1");
  // An id without a row deletes nothing and is no error, so repeated ids do no harm.
  for (long long id : ids) {
    if (!remove.ok()) break;
    sqlite3_bind_int64(remove.get(), 1, id);
    remove.Step();
    // A statement that has been stepped takes no new binding until it is reset. A failed step
    // stays in rc_, where the checks before the next id and before COMMIT find it.
    sqlite3_reset(remove.get());
  }
  if (!remove.ok() || !Exec("COMMIT", &why)) {
    // Logged before the ROLLBACK, which would replace the error message.
    Fail("remove sent records");
    Exec("ROLLBACK", &why);
    return false;
  }
  // Counted afresh and not lowered by ids.size(), since some ids may have had no row.
  count_ = Count();
  return true;
}

long long AnalyticsOutbox::Count() {
  if (!db_) return -1;
  Statement count(db_, "SELECT count(*) FROM outbox");
  if (!count.ok() || count.Step() != SQLITE_ROW) return -1;
  return sqlite3_column_int64(count.get(), 0);
}

}  // namespace engine::platform
