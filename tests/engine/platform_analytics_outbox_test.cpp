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
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Collector;

class Outbox : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("outbox_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "analytics.db").string();
    log::SetStderrEnabled(false);
    listener_ = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) errors.emplace_back(msg);
    });
  }
  void TearDown() override {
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
  static std::string Event(int n) {
    return nlohmann::json{{"analytics", "event"}, {"name", "E" + std::to_string(n)}}.dump();
  }
  /// Runs the sender's reply, however long the network takes.
  static void AwaitReply(AnalyticsOutboxSender& sender) {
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
    AnalyticsOutbox box;
    Open(box);
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(box.Add(Event(n)));
    id = box.outboxId();
    EXPECT_EQ(id.size(), 32u);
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
  if (child == 0) {
    AnalyticsOutbox box;
    std::string why;
    if (!box.Open(path, &why)) _exit(1);
    for (int n = 1; n <= 20; ++n)
      if (!box.Add(Event(n))) _exit(1);
    raise(SIGKILL);  // no close, no checkpoint
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child failed before it was killed";
  AnalyticsOutbox box;
  Open(box);
  EXPECT_EQ(box.Count(), 20);
  EXPECT_EQ(box.Oldest(50).back().record, Event(20));
}

TEST_F(Outbox, DamagedFileIsMovedAsideAndAFreshOneStarts) {
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"random bytes", std::string(8192, '\x5a')},
      {"another database", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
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
      std::ofstream(path, std::ios::binary) << c.content;
    }
    AnalyticsOutbox box;
    Open(box);
    EXPECT_EQ(box.Count(), 0);
    EXPECT_TRUE(box.Add(Event(1)));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("moved it to"), std::string::npos) << errors[0];
    int aside = 0;
    for (auto& f : fs::directory_iterator(dir))
      if (f.path().filename().string().find("analytics.db.corrupt-") == 0) ++aside;
    EXPECT_GE(aside, 1);
  }
}

TEST_F(Outbox, CollectorDownThenUpGetsEveryRecordOnce) {
  Collector collector;
  AnalyticsOutbox box;
  Open(box);
  for (int n = 1; n <= 3; ++n) box.Add(Event(n));
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});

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
  EXPECT_EQ(errors.size(), 1u);

  collector.status = 200;
  box.Add(Event(4));
  sender.Update(15);
  AwaitReply(sender);
  EXPECT_EQ(box.Count(), 0);
  EXPECT_EQ(sender.failures(), 0);
  sender.Update(16);
  EXPECT_FALSE(sender.sending()) << "nothing left to send";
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
    sender.Update(0);
    AwaitReply(sender);
    EXPECT_EQ(box.Count(), 120);
  }
  collector.Start();
  AnalyticsOutbox box;
  Open(box);
  AnalyticsOutboxSender sender(box, {collector.url(), 50, 5, 300});
  for (double now = 0; box.Count() > 0 && now < 10; ++now) {
    sender.Update(now);
    AwaitReply(sender);
  }
  EXPECT_EQ(box.Count(), 0);
  ASSERT_EQ(collector.bodies().size(), 3u) << "50 + 50 + 20";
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
  sender.Update(1);
  AwaitReply(sender);
  EXPECT_EQ(collector.ids(), (std::vector<long long>{1}));
}

}  // namespace
}  // namespace engine::platform
