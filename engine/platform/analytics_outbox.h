#pragma once
// A durable queue of analytics records in an SQLite file: each record is committed before Add
// returns, so neither going offline nor a killed process loses one, and it stays until the
// sender removes it after the server accepted it. Entry ids only grow and are never reused,
// and each file has its own random id, so a server can drop a batch it already has.
//
// A damaged file is moved aside (with its -wal and -shm files) and replaced by an empty one,
// with an error line. Main thread.
#include <string>
#include <vector>

struct sqlite3;

namespace engine::platform {

struct OutboxEntry {
  long long id = 0;
  std::string record;  ///< the JSON text given to Add
};

class AnalyticsOutbox {
 public:
  AnalyticsOutbox() = default;
  ~AnalyticsOutbox() { Close(); }
  AnalyticsOutbox(const AnalyticsOutbox&) = delete;
  AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

  /// Opens or creates the file; false with the reason when it cannot be used at all.
  bool Open(const std::string& path, std::string* error);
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

  /// The random id of this file, made when it was created.
  const std::string& outboxId() const { return outboxId_; }

 private:
  enum class Opened { Ok, Corrupt, Failed };
  Opened OpenFile(const std::string& path, std::string* error);
  bool Exec(const char* sql, std::string* error);
  bool ReadOrMakeId(std::string* error);
  void Fail(const char* action);

  sqlite3* db_ = nullptr;
  std::string path_;
  std::string outboxId_;
};

}  // namespace engine::platform
