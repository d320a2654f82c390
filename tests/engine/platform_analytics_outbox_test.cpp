// The analytics outbox: records survive a reopen, ids never come back, a damaged file is
// moved aside; the sender removes a batch only after a 2xx from a localhost collector, so a
// collector that is down or failing loses nothing and each record arrives once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/log/log.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"
#include "engine/platform/analytics_outbox.h"
#include "engine/platform/analytics_outbox_sender.h"
#include "platform_analytics_collector.h"

namespace engine::platform {
namespace platform_analytics_outbox_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Collector;

// Fixture that gives each test an empty folder, a database path inside it and a list of the
// error-level log lines, so a test can count exactly how many lines an outage or a dropped batch
// produces. A test opens the outbox itself, which lets it set limits or a clock before the file is
// read.
class Outbox : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test processes running at once out of each other's folder. Removing
    // the folder first clears what an earlier process with the same id may have left.
    dir = fs::temp_directory_path() / ("outbox_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "analytics.db").string();
    log::SetStderrEnabled(false);
    // The listener captures this, so TearDown has to remove it before the fixture goes away.
    listener_ = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) errors.emplace_back(msg);
    });
  }
  void TearDown() override {
    // Reachability and the log settings outlive a test. They are put back here because TearDown
    // runs even when a fatal assertion ended the test early.
    WebRequests::Shutdown();
    SetInternetReachability(Reachability::ViaLocalArea);
    log::RemoveListener(listener_);
    log::SetStderrEnabled(true);
    fs::remove_all(dir);
  }
  void Open(AnalyticsOutbox& box) {
    std::string why;
    ASSERT_TRUE(box.Open(path, &why)) << why;
  }
  // The keys of a nlohmann::json object are sorted, so one n always gives the same text and a
  // stored record can be compared with Event(n) directly. Event(1) is
  // {"analytics":"event","name":"E1"}.
  static std::string Event(int n) {
    return nlohmann::json{{"analytics", "event"}, {"name", "E" + std::to_string(n)}}.dump();
  }
  /// Runs the sender's reply, however long the network takes.
  static void AwaitReply(AnalyticsOutboxSender& sender) {
    // Allows 20000 passes with a sleep of 1 ms, so at least 20 seconds pass before the wait counts
    // as failed. The second check of sending() avoids a needless sleep once the reply has run.
    for (int i = 0; i < 20000 && sender.sending(); ++i) {
      WebRequests::Pump();
      if (sender.sending()) std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(sender.sending()) << "no reply";
  }

  fs::path dir;
  std::string path;
  std::vector<std::string> errors;

 private:
  int listener_ = 0;
};

TEST_F(Outbox, RecordsAndTheOutboxIdSurviveAReopenAndIdsNeverComeBack) {
  std::string id;
  {
    // The inner scope closes this outbox before the second one opens the same file.
    AnalyticsOutbox box;
    Open(box);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(box.Add(Event(n)));
    id = box.outboxId();
    EXPECT_EQ(id.size(), 32u);
    // Removing the newest id is the hard case: a plain SQLite rowid is the highest one present
    // plus one, which would give 3 to the next record.
    ASSERT_TRUE(box.Remove({3}));
  }
  AnalyticsOutbox box;
  Open(box);
  EXPECT_EQ(box.outboxId(), id);
  auto entries = box.Oldest(10);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_EQ(entries[0].record, Event(1));
  EXPECT_EQ(entries[1].id, 2);
  ASSERT_TRUE(box.Add(Event(4)));
  EXPECT_EQ(box.Oldest(10).back().id, 4) << "the removed id 3 is not handed out again";
  EXPECT_EQ(box.Count(), 3);
}

TEST_F(Outbox, AKilledProcessLosesNoRecordItAdded) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // Assertions in the child would not reach the parent's result, so a failure here becomes exit
  // code 1. The parent tells that apart from the kill with WIFSIGNALED.
  if (child == 0) {
    AnalyticsOutbox box;
    std::string why;
    if (!box.Open(path, &why)) _exit(1);
    for (int n = 1; n <= 20; ++n)
      if (!box.Add(Event(n))) _exit(1);
    // SIGKILL cannot be caught, so no destructor of box runs. The _exit below is reached only if
    // raise fails.
    raise(SIGKILL);  // no close, no checkpoint
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed before it was killed";
  // Opened only after waitpid, so the parent sees just what the dead child left on disk.
  AnalyticsOutbox box;
  Open(box);
  EXPECT_EQ(box.Count(), 20);
  EXPECT_EQ(box.Oldest(50).back().record, Event(20));
}

TEST_F(Outbox, DamagedFileIsMovedAsideAndAFreshOneStarts) {
  // An empty content selects the database built with SQLite below instead of raw bytes.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"random bytes", std::string(8192, '\x5a')},
      {"another database", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts with an empty folder and no error lines, so the counts below belong to
    // this case alone.
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.clear();
    if (c.content.empty()) {
      // A valid SQLite file whose "outbox" table has other columns.
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE outbox(x)", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(db);
    } else {
      // The temporary stream closes at the end of the statement, so the bytes are in the file
      // before Open reads it.
      std::ofstream(path, std::ios::binary) << c.content;
    }
    AnalyticsOutbox box;
    Open(box);
    EXPECT_EQ(box.Count(), 0);
    EXPECT_TRUE(box.Add(Event(1)));
    // The move aside is reported once, and the Add to the fresh file must not report anything
    // more.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
    int aside = 0;
    // Comparing find with 0 makes this a prefix match, so the new analytics.db is not counted.
    for (auto& f : fs::directory_iterator(dir))
      if (f.path().filename().string().find("analytics.db.corrupt-") == 0) ++aside;
    EXPECT_GE(aside, 1);
  }
}

TEST_F(Outbox, CollectorDownThenUpGetsEveryRecordOnce) {
  // Not started yet, so the first attempt finds no listener.
  Collector collector;
  AnalyticsOutbox box;
  Open(box);
  for (int n = 1; n <= 3; ++n) box.Add(Event(n));
  // 50 is the batch size and 5 the wait after a first failure.
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});

  // The test passes the time in, so retry waits cost no real time. A failure at 0 puts the next
  // attempt at 0 + 5 = 5; the failure at 5 doubles the wait to 10 and gives 15.
  sender.Update(0);  // nobody listens
  ASSERT_TRUE(sender.sending());
  AwaitReply(sender);
  EXPECT_EQ(box.Count(), 3);
  EXPECT_EQ(sender.failures(), 1);
  EXPECT_DOUBLE_EQ(sender.nextAttempt(), 5);
  ASSERT_EQ(errors.size(), 1u) << "one line per outage";

  collector.Start();
  collector.status = 503;
  sender.Update(4);
  EXPECT_FALSE(sender.sending()) << "still waiting before the retry";
  sender.Update(5);
  AwaitReply(sender);
  EXPECT_EQ(box.Count(), 3);
  EXPECT_DOUBLE_EQ(sender.nextAttempt(), 15) << "the wait doubles";
  // The 503 belongs to the same outage, so it adds no second line.
  EXPECT_EQ(errors.size(), 1u);

  collector.status = 200;
  // Added during the outage, record 4 travels with the three that were waiting.
  box.Add(Event(4));
  sender.Update(15);
  AwaitReply(sender);
  EXPECT_EQ(box.Count(), 0);
  EXPECT_EQ(sender.failures(), 0);
  sender.Update(16);
  EXPECT_FALSE(sender.sending()) << "nothing left to send";
  // The attempt answered with 503 leaves no trace in ids(), otherwise 1 to 3 would be listed
  // twice.
  EXPECT_EQ(collector.ids(), (std::vector<long long>{1, 2, 3, 4}));
  auto body = collector.bodies().at(0);
  EXPECT_EQ(body["outbox"], box.outboxId());
  EXPECT_EQ(body["records"][0]["name"], "E1");
}

TEST_F(Outbox, QueuedRecordsArriveAfterAReopenInBatchesInOrder) {
  Collector collector;
  {
    AnalyticsOutbox box;
    Open(box);
    for (int n = 1; n <= 120; ++n) box.Add(Event(n));
    AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
    // Nobody listens yet, so all 120 records have to wait in the file for the second outbox.
    sender.Update(0);
    AwaitReply(sender);
    EXPECT_EQ(box.Count(), 120);
  }
  collector.Start();
  AnalyticsOutbox box;
  Open(box);
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  // A success sets no wait, so each pass can send one batch. The bound on now ends the loop with a
  // failed count instead of running forever when sends fail.
  for (double now = 0; box.Count() > 0 && now < 10; ++now) {
    sender.Update(now);
    AwaitReply(sender);
  }
  EXPECT_EQ(box.Count(), 0);
  ASSERT_EQ(collector.bodies().size(), 3u) << "50 + 50 + 20";
  // Comparing with 1 to 120 checks the order across batches as well as that nothing is missing or
  // doubled.
  std::vector<long long> want(120);
  for (int i = 0; i < 120; ++i) want[i] = i + 1;
  EXPECT_EQ(collector.ids(), want);
}

TEST_F(Outbox, NothingIsSentWhileTheInternetIsUnreachable) {
  Collector collector;
  collector.Start();
  AnalyticsOutbox box;
  Open(box);
  box.Add(Event(1));
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  SetInternetReachability(Reachability::NotReachable);
  sender.Update(0);
  EXPECT_FALSE(sender.sending());
  SetInternetReachability(Reachability::ViaCarrier);
  // A failed attempt at 0 would have moved the next one to 5. Sending at 1 shows that the skipped
  // update counted as no failure.
  sender.Update(1);
  AwaitReply(sender);
  EXPECT_EQ(collector.ids(), (std::vector<long long>{1}));
}

// A batch that reached the collector while the program went away is sent again by the next
// run with the same keys, so the collector can keep each record once.
TEST_F(Outbox, ARecordSentAgainAfterAnExitInFlightCarriesTheSameKey) {
  Collector collector;
  collector.Start();
  // Holding the reply leaves time to shut down after the request has arrived but before its
  // answer.
  collector.holdMs = 300;
  {
    AnalyticsOutbox box;
    Open(box);
    for (int n = 1; n <= 3; ++n) box.Add(Event(n));
    AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
    sender.Update(0);
    // Without this wait the shutdown could come before the collector has the batch, and there
    // would be no first set of keys to compare.
    ASSERT_TRUE(collector.AwaitRequests(1));
    WebRequests::Shutdown();  // gone before the reply, as a killed process is
  }
  collector.holdMs = 0;
  AnalyticsOutbox box;
  Open(box);
  EXPECT_EQ(box.Count(), 3) << "no reply was seen: the batch stays";
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  sender.Update(0);
  AwaitReply(sender);
  EXPECT_EQ(box.Count(), 0);

  std::vector<std::string> keys = collector.keys();
  ASSERT_EQ(keys.size(), 6u) << "the collector saw the batch twice";
  // Keys 0 to 2 come from the first sending and 3 to 5 from the second.
  std::vector<std::string> first(keys.begin(), keys.begin() + 3),
      again(keys.begin() + 3, keys.end());
  EXPECT_EQ(first, again);
  // A key is the outbox id, a dash and the record id, both of which survive the reopen.
  EXPECT_EQ(first[0], box.outboxId() + "-1");
  EXPECT_NE(first[0], first[1]);
}

TEST_F(Outbox, FinishRunsTheReplyInFlightSoTheBatchIsNotSentAgain) {
  Collector collector;
  collector.Start();
  collector.holdMs = 100;
  AnalyticsOutbox box;
  Open(box);
  box.Add(Event(1));
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  sender.Update(0);
  ASSERT_TRUE(sender.sending());
  // Nothing else pumps the requests here, so Finish has to run the reply itself. Its bound is well
  // above the 100 ms hold.
  EXPECT_TRUE(sender.Finish(60));
  EXPECT_EQ(box.Count(), 0);
}

TEST_F(Outbox, FinishGivesUpAfterItsBoundAndTheBatchStays) {
  Collector collector;
  collector.Start();
  collector.holdMs = 3000;
  AnalyticsOutbox box;
  Open(box);
  box.Add(Event(1));
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  sender.Update(0);
  // Makes sure the request is really in flight when Finish starts, with its reply held far longer
  // than the bound.
  ASSERT_TRUE(collector.AwaitRequests(1));
  EXPECT_FALSE(sender.Finish(0.05));
  EXPECT_EQ(box.Count(), 1);
  // Ends the held request while sender and box still exist; both are destroyed before TearDown
  // runs.
  WebRequests::Shutdown();
}

TEST_F(Outbox, APermanentRefusalDropsTheBatchOnceAndTheQueueMovesOn) {
  struct Case {
    int status;
    bool dropped;
  } cases[] = {{400, true}, {403, true}, {413, true}, {408, false}, {429, false}, {500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The cases share one folder. SQLite could read a leftover -wal as part of the new database,
    // so it goes too; removing a file that does not exist is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix);
    errors.clear();
    Collector collector;
    collector.Start();
    collector.status = c.status;
    AnalyticsOutbox box;
    Open(box);
    for (int n = 1; n <= 3; ++n) box.Add(Event(n));
    // A batch size of 2 leaves the third record outside the refused batch: a drop leaves 3 - 2 = 1
    // record, a retry keeps all 3.
    AnalyticsOutboxSender sender(box, {collector.url(), 2, 5, 300});
    sender.Update(0);
    AwaitReply(sender);
    EXPECT_EQ(box.Count(), c.dropped ? 1 : 3);
    EXPECT_EQ(box.Dropped(OutboxDrop::Refused), c.dropped ? 2 : 0);
    ASSERT_EQ(errors.size(), 1u);
    if (c.dropped) {
      EXPECT_NE(errors[0].find("refused a batch of 2 records"), std::string::npos) << errors[0];
      collector.status = 200;
      // Time 1 lies before the 5 a failure would have to wait for, so this send shows that a
      // refusal starts no wait.
      sender.Update(1);  // the next batch goes at once
      AwaitReply(sender);
      EXPECT_EQ(collector.ids(), (std::vector<long long>{3}));
      EXPECT_EQ(errors.size(), 1u);
    } else {
      EXPECT_GT(sender.nextAttempt(), 0) << "kept for a retry";
    }
  }
}

TEST_F(Outbox, WithNoCollectorTheOldestRecordsAreDroppedAtTheCountLimit) {
  AnalyticsOutbox box;
  box.SetLimits({.maxRecords = 10, .maxAgeDays = 30});
  Open(box);
  for (int n = 1; n <= 10; ++n) box.Add(Event(n));
  EXPECT_EQ(box.Count(), 10);
  EXPECT_TRUE(errors.empty());
  // The eleventh record is one too many; nine tenths of 10 is 9, so records 1 and 2 go and 3
  // becomes the oldest.
  box.Add(Event(11));  // over the limit: down to nine tenths
  EXPECT_EQ(box.Count(), 9);
  EXPECT_EQ(box.Oldest(1).at(0).id, 3);
  EXPECT_EQ(box.Dropped(OutboxDrop::Overflow), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dropped the 2 oldest"), std::string::npos) << errors[0];
  // Brings the count back to 10, which is within the limit. The room left by the last drop is why
  // not every Add drops and logs.
  box.Add(Event(12));
  EXPECT_EQ(errors.size(), 1u) << "no line per record";

  box.Close();
  AnalyticsOutbox again;
  again.SetLimits({.maxRecords = 5, .maxAgeDays = 30});
  // Ten records are stored and five may stay, so opening drops 5. With the 2 dropped earlier the
  // total is 7.
  Open(again);  // a lower limit applies at once
  EXPECT_EQ(again.Count(), 5);
  EXPECT_EQ(again.Dropped(OutboxDrop::Overflow), 7) << "the count lives in the file";
}

TEST_F(Outbox, RecordsOlderThanTheAgeLimitAreDropped) {
  long long now = 1'700'000'000'000;
  const long long day = 86'400'000;
  AnalyticsOutbox box;
  // The clock reads now by reference, so changing the variable moves the time of the outbox. It
  // counts milliseconds: a day is 86'400'000.
  box.SetClock([&now] { return now; });
  box.SetLimits({.maxRecords = 100, .maxAgeDays = 2});
  Open(box);
  box.Add(Event(1));
  box.Add(Event(2));
  now += day;
  box.Add(Event(3));
  now += day + 1;  // 1 and 2 are over two days old, 3 is not
  // Records 1 and 2 are now two days and 1 ms old and record 3 one day and 1 ms, so this Add
  // leaves records 3 and 4.
  box.Add(Event(4));
  EXPECT_EQ(box.Count(), 2);
  EXPECT_EQ(box.Oldest(1).at(0).id, 3);
  EXPECT_EQ(box.Dropped(OutboxDrop::TooOld), 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("older than 2 days"), std::string::npos) << errors[0];
}

TEST_F(Outbox, AFileFromBeforeTheAgeLimitKeepsItsRecords) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // An outbox table with only an id and a record, so nothing tells the age of the row. It must
    // still be taken as the outbox's own file, neither moved aside nor dropped as too old.
    sqlite3_exec(db,
                 "CREATE TABLE outbox(id INTEGER PRIMARY KEY AUTOINCREMENT, record TEXT NOT "
                 "NULL) STRICT; CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT "
                 "NULL) STRICT; INSERT INTO outbox(record) VALUES('{\"name\":\"old\"}');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  AnalyticsOutbox box;
  Open(box);
  EXPECT_EQ(box.Count(), 1);
  EXPECT_TRUE(box.Add(Event(2)));
  EXPECT_EQ(box.Count(), 2);
  EXPECT_TRUE(errors.empty());
}

}  // namespace platform_analytics_outbox_test
}  // namespace engine::platform
