/*
 * Keeps preferences in an SQLite database and carries on with a substitute when that database
 * fails. Public operations lock mutex_ and hand a lambda to Run, which executes it on db_ and, on
 * failure, replaces db_ before trying again. Corruption leads to a fresh file, other errors to a
 * copy in memory, and persistent_ records which kind is in use. The private helpers expect the
 * caller to hold mutex_, which is not recursive, so they must not call the public methods.
 */
#include "engine/prefs/preference_store.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "engine/log/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The files SQLite keeps beside the main one; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

/// A free name beside `path` for a corrupt file set, e.g. prefs.db.corrupt-20250102-101500.
std::string AsideName(const std::string& path) {
  // The time has a resolution of one second, so a second damaged file within that second gets the
  // suffix "-2", then "-3". The "-wal" name is tested too, because a rename would overwrite a log
  // left from an earlier set.
  std::string base = path + ".corrupt-" + Timestamp();
  std::string name = base;
  std::error_code ec;
  for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

// The empty store in memory is opened at its first use (see Run): a store that is replaced
// before anything reads or writes it costs no database.
PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::string path)
    : path_(std::move(path)), db_(std::make_unique<PrefsDatabase>()) {
  std::lock_guard lock(mutex_);
  fs::path parent = fs::path(path_).parent_path();
  std::error_code ec;
  // An error here is not reported on its own: without the folder the open below fails, and that is
  // logged.
  if (!parent.empty()) fs::create_directories(parent, ec);
  // A pipe, a device or a folder in the store's place would block or fail every open; it
  // moves aside like a damaged file.
  if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) {
    MoveAsideAndRestart("not a regular file");
    return;
  }
  switch (db_->Open(path_)) {
    case PrefsDatabase::OpenResult::Ok:
      persistent_ = true;
      ReportSetAside();
      break;
    case PrefsDatabase::OpenResult::Corrupt:
      MoveAsideAndRestart(db_->error());
      break;
    case PrefsDatabase::OpenResult::Failed:
      KeepInMemory("open", db_->error());
      break;
  }
}

void PreferenceStore::ReportSetAside() const {
  for (const auto& v : db_->setAside())
    log::Error("Preference store " + path_ + ": \"" + v.key + "\" held " + v.what +
               ", not an integer or a text; kept aside in the table prefs_aside, the key reads "
               "as absent");
}

// Once this has cleared persistent_, the store stays in memory for the rest of its life: Run leads
// to MoveAsideAndRestart, which could set the flag again, only while it is still true.
void PreferenceStore::UseMemory(const std::vector<PrefEntry>& entries) const {
  auto memory = std::make_unique<PrefsDatabase>();
  memory->OpenInMemory();
  for (const auto& [key, value] : entries) memory->Set(key, value);
  db_ = std::move(memory);
  persistent_ = false;
}

void PreferenceStore::KeepInMemory(const char* action, std::string reason) const {
  // Carry over what can still be read, so the run goes on with the player's values.
  std::vector<PrefEntry> entries;
  // The open connection is tried first. After a failed open there is none, so a separate read-only
  // connection tries the file. If that fails too, partly read rows are dropped and the store
  // starts empty.
  if (!db_->IsOpen() || db_->List(&entries) != SQLITE_OK) {
    PrefsDatabase reader;
    if (reader.OpenForReading(path_) != PrefsDatabase::OpenResult::Ok ||
        reader.List(&entries) != SQLITE_OK)
      entries.clear();
  }
  db_->Close();
  UseMemory(entries);
  log::Error("Preference store " + path_ + ": cannot " + action + " (" + reason +
             "); values are kept in memory for this run");
}

void PreferenceStore::MoveAsideAndRestart(std::string reason) const {
  // Closing without a checkpoint leaves the log beside the file, so that it can be moved along
  // with it below.
  db_->Close(false);
  std::string aside = AsideName(path_);
  std::error_code ec;
  // The main file goes first: if it cannot be moved, its companions have not been touched and the
  // set stays together.
  fs::rename(path_, aside, ec);
  if (ec) {
    // Never delete what cannot be moved: run on an empty store in memory instead.
    UseMemory({});
    log::Error("Preference store " + path_ + " is unreadable (" + reason +
               ") and cannot be moved aside (" + ec.message() +
               "); starting empty, in memory for this run");
    return;
  }
  // A stale log paired with a new main file would corrupt it, so the whole set moves.
  for (const char* suffix : kCompanions) {
    std::error_code ignored;
    if (fs::exists(path_ + suffix, ignored)) fs::rename(path_ + suffix, aside + suffix, ignored);
  }
  auto fresh = std::make_unique<PrefsDatabase>();
  // The path must be free again, or Open could adopt a file that another process has put there in
  // the meantime.
  if (!fs::exists(path_, ec) && fresh->Open(path_) == PrefsDatabase::OpenResult::Ok) {
    db_ = std::move(fresh);
    persistent_ = true;
    log::Error("Preference store " + path_ + " is unreadable (" + reason + "); moved it to " +
               aside + " and started an empty store");
  } else {
    UseMemory({});
    log::Error("Preference store " + path_ + " is unreadable (" + reason + "); moved it to " +
               aside + " but cannot create a new one (" + fresh->error() +
               "); starting empty, in memory for this run");
  }
}

// `op` must reach the database through db_ at each call, as the lambdas here do, because db_ may
// be a new object on the second attempt. For example, a SetInt that hits a full disk fails once,
// KeepInMemory copies the values, and the second attempt succeeds in memory; Run returns true, but
// the setter returns false since persistent_ is now false. After corruption the second attempt can
// write to the fresh file, and the setter returns true.
template <typename Op>
bool PreferenceStore::Run(Op op, const char* action) const {
  // Only a default-constructed store gets here without a database.
  if (!db_) UseMemory({});
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rc = op();
    if (rc == SQLITE_OK) return true;
    if (!persistent_) {
      log::Error(std::string("Preference store: cannot ") + action + " in memory (" + db_->error() +
                 ")");
      return false;
    }
    if (PrefsDatabase::IsCorruption(rc))
      MoveAsideAndRestart(db_->error());
    else
      KeepInMemory(action, db_->error());
  }
  // The second attempt failed as well, but db_ has been replaced again, so the next call has a
  // database to work on.
  return false;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  std::optional<PrefValue> v;
  Run([&] { return db_->Get(key, &v); }, "read");
  // Types are not converted: a key holding the text "7" gives `defaultValue` here, not 7.
  const int* i = v ? std::get_if<int>(&*v) : nullptr;
  return i ? *i : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  std::optional<PrefValue> v;
  Run([&] { return db_->Get(key, &v); }, "read");
  const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  std::optional<PrefValue> v;
  Run([&] { return db_->Get(key, &v); }, "read");
  return v.has_value();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  // Run must come first: it can change persistent_, and the result has to describe the database
  // that took the value.
  return Run([&] { return db_->Set(key, value); }, "write") && persistent_;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  PrefValue v{std::string(value)};
  return Run([&] { return db_->Set(key, v); }, "write") && persistent_;
}

bool PreferenceStore::SetInts(const std::vector<std::pair<std::string, int>>& values) {
  std::lock_guard lock(mutex_);
  // Built once, outside the lambda, so a second attempt writes the same list. When a key occurs
  // twice, the later pair wins.
  std::vector<PrefEntry> entries(values.begin(), values.end());
  return Run([&] { return db_->SetAll(entries); }, "write") && persistent_;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  return Run([&] { return db_->Delete(key); }, "write") && persistent_;
}

bool PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  return Run([&] { return db_->DeleteAll(); }, "write") && persistent_;
}

std::vector<PrefEntry> PreferenceStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<PrefEntry> entries;
  // A second attempt cannot duplicate rows, because List clears its output before reading.
  Run([&] { return db_->List(&entries); }, "read");
  return entries;
}

bool PreferenceStore::Save() {
  std::lock_guard lock(mutex_);
  // Returning before Run also spares an unused memory store from creating its database.
  if (!persistent_) return false;
  return Run([&] { return db_->Checkpoint(); }, "save") && persistent_;
}

bool PreferenceStore::persistent() const {
  std::lock_guard lock(mutex_);
  return persistent_;
}

}  // namespace engine
