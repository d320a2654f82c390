// The preference store under failure: a process killed right after a write, damaged files
// moved aside for an empty store, and a locked file or read-only folder where nothing may be
// deleted and the run goes on in memory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "engine/log/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/engine/error_lines.h"
#include "tests/engine/temp_dir.h"

namespace engine {
namespace prefs_recovery_test {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact, so files can be compared before and after a failure.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content; the temporary stream closes at the end of the statement, so the file
// is complete on return.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A real store file with enough rows to span many pages.
std::string BuildStoreFile(const std::string& path) {
  {
    // The inner scope closes the store before the file is read back. The values alone take 400 *
    // 200 = 80,000 bytes, so cutting the file in half loses real data.
    PreferenceStore store(path);
    for (int i = 0; i < 400; ++i)
      store.SetString("adsInfor" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  return ReadFile(path);
}

TEST(PreferenceStoreRecovery, AcknowledgedWritesSurviveKillNine) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  constexpr int kAcked = 40;
  // The child reports each finished pair of writes through this pipe, so the parent knows what
  // must be on disk when it kills the child.
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ack[0]);
    PreferenceStore store(file);
    // Writes on until killed, acknowledging each pair of writes once the setters returned.
    for (int i = 0; i < 100000; ++i) {
      store.SetInt("Level" + std::to_string(i), i);
      store.SetString("Name" + std::to_string(i), "n" + std::to_string(i));
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
  }
  // With the parent's own write end closed, read returns 0 when the child dies early. Left open,
  // it would keep the loop below waiting forever.
  close(ack[1]);
  int received = 0, last = -1;
  while (received < kAcked && read(ack[0], &last, sizeof last) == sizeof last) ++received;
  // The child may be in the middle of a later write now, which is the situation under test.
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(ack[0]);
  // Fewer than 40 means that the child stopped by itself before the kill.
  ASSERT_EQ(received, kAcked);
  ASSERT_TRUE(WIFSIGNALED(status));

  ErrorLines errors;
  PreferenceStore store(file);
  EXPECT_TRUE(store.persistent());
  // The acknowledgements arrive in order from 0, so pairs 0 to 39 must be there. The child may
  // have written more, which is not checked.
  for (int i = 0; i < kAcked; ++i) {
    EXPECT_EQ(store.GetInt("Level" + std::to_string(i), -1), i);
    EXPECT_EQ(store.GetString("Name" + std::to_string(i)), "n" + std::to_string(i));
  }
  EXPECT_TRUE(errors.lines.empty());
}

TEST(PreferenceStoreRecovery, DamagedFileIsMovedAsideForAnEmptyStore) {
  // Each damage function turns the bytes of a good store into the bytes to put in its place.
  struct Case {
    const char* name;
    std::string (*damage)(const std::string& good);
  } cases[] = {
      {"random bytes",
       [](const std::string&) {
         // The fixed seed gives the same bytes in every run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         return bytes;
       }},
      {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"header overwritten",
       [](const std::string& good) { return std::string(16, 'X') + good.substr(16); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string file = dir.File("prefs.db");
    // BuildStoreFile creates the good store at the same path, and the damaged bytes then replace
    // it.
    std::string damaged = c.damage(BuildStoreFile(file));
    WriteFile(file, damaged);
    WriteFile(file + "-wal", "stale log");  // must move with the main file

    ErrorLines errors;
    {
      PreferenceStore store(file);
      EXPECT_TRUE(store.persistent());
      EXPECT_TRUE(store.Keys().empty());
      EXPECT_TRUE(store.SetInt("LastLevelKey", 3));
    }
    // Moving the file aside logs one line that names it; the write to the new store adds none.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];

    std::string aside;  // the main file of the set moved aside: the shortest name
    for (const std::string& n : dir.Names())
      if (n.starts_with("prefs.db.corrupt-") && (aside.empty() || n.size() < aside.size()))
        aside = n;
    ASSERT_FALSE(aside.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not tens of
    // thousands of bytes.
    EXPECT_TRUE(ReadFile(dir.File(aside.c_str())) == damaged) << "changed while moved aside";
    EXPECT_EQ(ReadFile(dir.File((aside + "-wal").c_str())), "stale log");

    // Shows that the replacement is a lasting store: it opens again with its value and without
    // another error line.
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetInt("LastLevelKey"), 3);
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

TEST(PreferenceStoreRecovery, EmptyFileIsAStoreAndAForeignDatabaseIsNot) {
  TempDir dir;
  ErrorLines errors;
  std::string empty = dir.File("empty.db");
  WriteFile(empty, "");
  {
    PreferenceStore store(empty);  // a zero-length file is a valid empty database
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(errors.lines.empty());
  }
  // Another program's database, with a table of the same name but other columns.
  std::string foreign = dir.File("foreign.db");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
  // SQLite itself finds nothing wrong with this file. Only the columns of prefs show that it is no
  // preference store.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(a,b,c); INSERT INTO prefs VALUES(1,2,3)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  PreferenceStore store(foreign);
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.SetInt("k", 1));
  // One ErrorLines covers both halves of the test, so the single line belongs to the foreign file
  // and the empty one gave none.
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find(foreign), std::string::npos);
  std::set<std::string> names = dir.Names();
  // The new store takes over the original name while the foreign database stays beside it under
  // the new one.
  EXPECT_EQ(names.count("foreign.db"), 1u);
  EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) {
    return n.starts_with("foreign.db.corrupt-");
  }));
}

TEST(PreferenceStoreRecovery, LockedFileKeepsChangesInMemoryAndDeletesNothing) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  PreferenceStore store(file);
  ASSERT_TRUE(store.SetInt("LastLevelKey", 4));
  // Another process holds the write lock for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, without changing a row.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  ErrorLines errors;
  // False means that the value did not reach the file. The store stops being persistent but still
  // answers with the new value from memory.
  EXPECT_FALSE(store.SetInt("CurrentLevelKey", 5));
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(store.GetInt("CurrentLevelKey"), 5);
  EXPECT_EQ(store.GetInt("LastLevelKey"), 4);  // carried over into memory
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];

  // Releases the lock before the file is opened again.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  PreferenceStore reopened(file);
  // A new store sees only what is on disk: the 4 from before the lock, and no CurrentLevelKey,
  // which lived in memory.
  EXPECT_EQ(reopened.GetInt("LastLevelKey"), 4);
  EXPECT_FALSE(reopened.HasKey("CurrentLevelKey"));
  EXPECT_EQ(dir.Names().count("prefs.db"), 1u);
  // A locked file is not a damaged one, so it must stay where it is.
  for (const std::string& n : dir.Names()) EXPECT_FALSE(n.starts_with("prefs.db.corrupt")) << n;
}

TEST(PreferenceStoreRecovery, ReadOnlyFolderKeepsValuesInMemoryAndDeletesNothing) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  {
    PreferenceStore store(file);
    store.SetInt("LastLevelKey", 7);
    store.SetString("Name", "abc");
  }
  // Names and bytes are noted while no store is open and compared at the end, to show that the
  // failed run left the folder untouched.
  std::set<std::string> names = dir.Names();
  std::string bytes = ReadFile(file);

  // Root ignores permissions, so then the child runs as nobody in a folder it cannot write.
  bool root = geteuid() == 0;
  // Without write permission on the folder no new file can be created in it. With 0755 the root
  // owner could still write, but the user the child changes to can only enter and read.
  fs::permissions(dir.path, root ? fs::perms(0755) : fs::perms(0555));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group has to change first, because a process that has given up root may no longer change
    // it. Exit code 100 cannot be mistaken for a sum of faults, which reaches 31 at most.
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    ErrorLines errors;
    PreferenceStore store(file);
    // Each failed check sets its own bit, because assertions in the child would not reach the
    // parent. An exit status of 6, for example, means 2 + 4: values not loaded and a write
    // reported durable.
    int faults = 0;
    if (store.persistent()) faults |= 1;
    if (store.GetInt("LastLevelKey", -1) != 7 || store.GetString("Name") != "abc") faults |= 2;
    if (store.SetInt("New", 3)) faults |= 4;  // reported as not written to the file
    if (store.GetInt("New", -1) != 3) faults |= 8;
    if (errors.lines.size() != 1 || errors.lines[0].find(file) == std::string::npos) faults |= 16;
    _exit(faults);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Makes the folder writable again for the store opened below.
  fs::permissions(dir.path, fs::perms(0700));
  ASSERT_TRUE(WIFEXITED(status));
  // 1 persistent, 2 values not loaded, 4 write reported durable, 8 write lost, 16 error line.
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_EQ(dir.Names(), names);
  EXPECT_EQ(ReadFile(file), bytes);
  PreferenceStore after(file);
  // The child held this key only in memory, so it ended with the child.
  EXPECT_FALSE(after.HasKey("New"));
  EXPECT_EQ(after.GetInt("LastLevelKey"), 7);
}

}  // namespace prefs_recovery_test
}  // namespace engine

namespace engine {
namespace prefs_recovery_test {

// Runs SQL on a connection of its own, past the store, and closes it so that no lock is left
// behind.
void Exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(PreferenceStoreRecovery, ADatabaseWithoutThePreferenceTableIsNotAdopted) {
  TempDir dir;
  ErrorLines errors;
  std::string file = dir.File("prefs.db");
  // A valid database that simply has no prefs table. Creating the table here would mix preferences
  // into another program's data.
  Exec(file, "CREATE TABLE notes(x); INSERT INTO notes VALUES('keep me')");
  PreferenceStore store(file);
  EXPECT_TRUE(store.persistent());
  EXPECT_TRUE(store.SetInt("k", 1));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("a database without a preference table"), std::string::npos)
      << errors.lines[0];
  std::set<std::string> names = dir.Names();
  auto aside = std::find_if(names.begin(), names.end(), [](const std::string& n) {
    return n.starts_with("prefs.db.corrupt-");
  });
  ASSERT_NE(aside, names.end());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path / *aside).c_str(), &db), SQLITE_OK);
  // Starts at -1, so a query that never reached the callback cannot pass for a count of 0.
  int tables = -1;
  sqlite3_exec(
      db, "SELECT count(*) FROM sqlite_schema WHERE name='prefs'",
      [](void* out, int, char** v, char**) {
        *static_cast<int*>(out) = std::atoi(v[0]);
        return 0;
      },
      &tables, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(tables, 0) << "the other program's file is left as it was";
}

TEST(PreferenceStoreRecovery, WrongTypeValuesAreKeptAsideWithOneLineEach) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  { PreferenceStore create(file); }
  // The store was created first, so these rows go into its own table. Two have types that are
  // neither integer nor text, and 9000000000 is an integer above the int maximum of 2147483647.
  Exec(file,
       "INSERT INTO prefs VALUES('Real', 7.5), ('Blob', x'00ff'), ('Huge', 9000000000),"
       "('Fine', 3), ('Text', 'hi')");
  {
    ErrorLines errors;
    PreferenceStore store(file);
    // Lines come only for the three values that do not fit, in key order (Blob, Huge, Real) and
    // not in the order of the insert.
    ASSERT_EQ(errors.lines.size(), 3u);
    EXPECT_NE(errors.lines[0].find("\"Blob\" held a blob value X'00FF'"), std::string::npos)
        << errors.lines[0];
    EXPECT_NE(errors.lines[1].find("\"Huge\" held the integer 9000000000 beyond int range"),
              std::string::npos)
        << errors.lines[1];
    EXPECT_NE(errors.lines[2].find("\"Real\" held a real value 7.5"), std::string::npos)
        << errors.lines[2];
    // A value set aside counts as absent, so the default comes back instead of a rounded 7.5.
    EXPECT_EQ(store.GetInt("Real", -1), -1);
    EXPECT_FALSE(store.HasKey("Huge"));
    EXPECT_EQ(store.GetInt("Fine"), 3);
    EXPECT_EQ(store.GetString("Text"), "hi");
    EXPECT_TRUE(store.SetInt("Real", 8));  // the game's own write cannot destroy the original
  }
  ErrorLines again;
  PreferenceStore reopened(file);
  EXPECT_TRUE(again.lines.empty()) << "told once";
  // The new value 8 is in the store, while the original 7.5 must still be found in prefs_aside
  // below.
  EXPECT_EQ(reopened.GetInt("Real"), 8);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string kept;
  // quote() writes each value as an SQL literal, so a blob and numbers can be compared as one
  // text. With no rows group_concat gives NULL, which the callback turns into an empty string.
  sqlite3_exec(
      db, "SELECT group_concat(key || '=' || quote(value), ',') FROM prefs_aside ORDER BY key",
      [](void* out, int, char** v, char**) {
        *static_cast<std::string*>(out) = v[0] ? v[0] : "";
        return 0;
      },
      &kept, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(kept, "Blob=X'00FF',Huge=9000000000,Real=7.5");
}

TEST(PreferenceStoreRecovery, APipeOrFolderInPlaceOfTheFileIsMovedAsideWithoutHanging) {
  // Opening a pipe for reading blocks until a writer opens it, so a store that simply read its
  // path could wait forever. A folder cannot be opened as a database file at all.
  for (bool pipe : {true, false}) {
    TempDir dir;
    ErrorLines errors;
    std::string file = dir.File("prefs.db");
    if (pipe)
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    else
      fs::create_directory(file);
    PreferenceStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_TRUE(store.SetInt("k", 1));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("not a regular file"), std::string::npos) << errors.lines[0];
    // The path now holds an ordinary file, so the value was not merely kept in memory.
    EXPECT_TRUE(fs::is_regular_file(file));
  }
}

TEST(PreferenceStoreRecovery, SetIntsWritesAllOrNothing) {
  TempDir dir;
  std::string file = dir.File("prefs.db");
  PreferenceStore store(file);
  // Commits the values the failed batch must leave alone.
  EXPECT_TRUE(store.SetInts({{"A", 1}, {"B", 2}}));
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_EQ(store.GetInt("B"), 2);
  // A second connection holding the write lock makes the batch fail as a whole.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  sqlite3_busy_timeout(other, 0);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ErrorLines errors;
  EXPECT_FALSE(store.SetInts({{"A", 10}, {"B", 20}}));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // Asks the file through a new store, since the first one may answer from memory after the failed
  // write. Finding 1 and 2 shows that neither half of the batch was written.
  PreferenceStore reader(file);
  EXPECT_EQ(reader.GetInt("A"), 1);
  EXPECT_EQ(reader.GetInt("B"), 2);
}

}  // namespace prefs_recovery_test
}  // namespace engine
