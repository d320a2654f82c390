#pragma once
// A durable queue of analytics records in an SQLite file: each record is committed before Add
// returns, so neither going offline nor a killed process loses one, and it stays until the
// sender removes it after the server accepted it. Entry ids only grow and are never reused,
// and each file has its own random id, so a server can drop a batch it already has.
//
// The outbox is bounded: records older than `maxAgeDays`, and the oldest tenth once it holds
// more than `maxRecords`, are dropped with a log line and counted in the file.
//
// A damaged file is moved aside (with its -wal and -shm files) and replaced by an empty one,
// with an error line. Main thread.
#include <functional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine::platform {

struct OutboxEntry {
  long long id = 0;
  std::string record;  ///< the JSON text given to Add
};

/// Why records left the outbox without being accepted; each reason has a count in the file.
enum class OutboxDrop { Refused, TooOld, Overflow };

class AnalyticsOutbox {
 public:
  struct Limits {
    long long maxRecords = 10000;  ///< more are not kept: the oldest tenth is dropped
    double maxAgeDays = 30;        ///< older records are dropped
  };
  /// Milliseconds since the epoch; the wall clock unless a test sets another.
  using Clock = std::function<long long()>;

  AnalyticsOutbox() = default;
  ~AnalyticsOutbox() { Close(); }
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  /// Opens or creates the file and drops what is over the limits; false with the reason when
  /// it cannot be used at all.
  bool Open(const std::string& path, std::string* error);
  /// Both take effect at the next Open or Add.
  void SetLimits(Limits limits) { limits_ = limits; }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  /// Appends one record; false (with an error line) when it was not written.
  bool Add(const std::string& record);
  /// Up to `limit` of the oldest entries, oldest first.
  std::vector<OutboxEntry> Oldest(int limit);
  /// Removes the entries with these ids; false (with an error line) when it failed.
  bool Remove(const std::vector<long long>& ids);
  /// Entries waiting; -1 when it cannot be read.
  long long Count();

  /// Adds `n` to the count of records dropped for `reason` (kept in the file).
  void CountDropped(OutboxDrop reason, long long n);
  /// Records dropped for `reason` since the file was made.
  long long Dropped(OutboxDrop reason);

  /// The random id of this file, made when it was created.
  const std::string& outboxId() const { return outboxId_; }

 private:
  enum class Opened { Ok, Corrupt, Failed };
  Opened OpenFile(const std::string& path, std::string* error);
  bool Exec(const char* sql, std::string* error);
  bool ReadOrMakeId(std::string* error);
  bool AddTimeColumn(std::string* error);
  void Fail(const char* action);
  long long Now() const;
  /// Drops the records over the age and count limits.
  void Trim();
  long long Delete(const char* sql, long long value);

  sqlite3* db_ = nullptr;
  Limits limits_;
  Clock clock_;
  long long count_ = 0;  ///< entries in the file, kept by Add and Remove
  std::string path_;
  std::string outboxId_;
};

}  // namespace engine::platform
