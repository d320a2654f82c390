// Desktop notifications of push messages through libnotify, observed on a private session bus
// by a stand-in notification server: what reaches the bus from a show and from the push
// stream, and what happens when libnotify, the server or the bus is missing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/log/log.h"
#include "engine/platform/notify.h"
#include "engine/platform/push_messaging.h"
#include "tests/engine/net_notify_bus.h"
#include "tests/engine/net_push_server.h"

namespace engine::platform {
namespace net_push_notify_test {

/// Every log line written while it lives, as "info TEXT" or "error TEXT".
struct LogLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id;
  LogLines() {
    log::SetStderrEnabled(false);
    id = log::AddListener([this](log::Level level, std::string_view msg) {
      std::lock_guard lock(mutex);
      lines.push_back((level == log::Level::Error ? "error " : "info ") + std::string(msg));
    });
  }
  ~LogLines() {
    log::RemoveListener(id);
    log::SetStderrEnabled(true);
  }
};

/// A private bus that this process's session-bus clients use; skips the test without one.
#define NEED_BUS(bus)                                                                             \
  if ((bus).address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (install-deps)";     \
  if (!dlopen("libnotify.so.4", RTLD_LAZY | RTLD_NOLOAD) && !dlopen("libnotify.so.4", RTLD_LAZY)) \
    GTEST_SKIP() << "libnotify.so.4 is not installed (install-deps installs libnotify4)";         \
  setenv("DBUS_SESSION_BUS_ADDRESS", (bus).address().c_str(), 1)

/// Pumps the notifier until `done` holds; bounded.
bool PumpUntil(Notifier& n, const std::function<bool()>& done) {
  for (int i = 0; i < 20000 && !done(); ++i) {
    n.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  n.Pump();
  return done();
}

TEST(DesktopNotifications, WantedOnlyOnAWindowRunWithASessionBus) {
  struct Case {
    bool headless;
    const char* address;
    bool wanted;
  } cases[] = {{false, "unix:path=/run/user/1000/bus", true},
               {true, "unix:path=/run/user/1000/bus", false},
               {false, "", false},
               {false, nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(DesktopNotificationsWanted(c.headless, c.address), c.wanted)
        << c.headless << " " << (c.address ? c.address : "(unset)");
}

TEST(DesktopNotifications, AShowReachesTheBusAsANotifyCall) {
  test::NotificationBus bus;
  NEED_BUS(bus);
  ASSERT_TRUE(bus.serving());
  LogLines log;
  DesktopNotifier notifier({});
  notifier.Show("New levels", "Ten more");
  notifier.Show("", "A body only");
  ASSERT_TRUE(bus.WaitForCalls(2));
  auto calls = bus.Calls();
  EXPECT_EQ(calls[0].app, "Zentrovo");
  EXPECT_EQ(calls[0].summary, "New levels");
  EXPECT_EQ(calls[0].body, "Ten more");
  EXPECT_EQ(calls[1].summary, "Zentrovo");  // a message without a title is headed by the game
  EXPECT_EQ(calls[1].body, "A body only");
  EXPECT_TRUE(PumpUntil(notifier, [&] { return notifier.shown() == 2; }));
  EXPECT_TRUE(log.lines.empty()) << log.lines[0];
}

TEST(DesktopNotifications, ABodyIsPlainTextForAServerThatReadsMarkup) {
  for (bool markup : {false, true}) {
    SCOPED_TRACE(markup ? "markup" : "plain");
    test::NotificationBus bus(true, markup);
    NEED_BUS(bus);
    DesktopNotifier notifier({});
    notifier.Show("Tom & Jerry", "Tom & Jerry <3 \"it's\" <b>");
    ASSERT_TRUE(bus.WaitForCalls(1));
    EXPECT_EQ(bus.Calls()[0].summary, "Tom & Jerry");  // a summary is never markup
    EXPECT_EQ(bus.Calls()[0].body, markup ? "Tom &amp; Jerry &lt;3 &quot;it&#39;s&quot; &lt;b&gt;"
                                          : "Tom & Jerry <3 \"it's\" <b>");
  }
}

TEST(DesktopNotifications, PushMessagesWithATitleOrABodyAreShown) {
  test::NotificationBus bus;
  NEED_BUS(bus);
  test::PushServer server;
  PushMessaging::Settings s;
  s.server = server.Url();
  s.notifier = std::make_shared<DesktopNotifier>(DesktopNotifier::Settings{});
  PushMessaging push(s);
  std::vector<std::string> handled;
  push.SetMessageHandler([&](const PushMessage& m) { handled.push_back(m.data[0].second); });
  bool subscribed = false;
  push.SubscribeAsync("news",
                      [&](const TaskResult& r) { subscribed = r.state == TaskState::Completed; });
  ASSERT_TRUE(PumpUntil(*s.notifier, [&] {
    push.Pump();
    return subscribed;
  }));
  server.Publish(
      {{"id", "m1"}, {"topic", "news"}, {"title", "New levels"}, {"message", "Ten more"}});
  server.Publish({{"id", "m2"}, {"topic", "news"}, {"tags", "silent"}});  // data only
  push.DeliverEvent({{"id", "s1"}, {"message", "Scripted"}});
  ASSERT_TRUE(PumpUntil(*s.notifier, [&] {
    push.Pump();
    return handled.size() == 3;
  }));
  s.notifier->Show("end", "");  // shows run in order: nothing else may come before this one
  ASSERT_TRUE(bus.WaitForCalls(3));
  auto calls = bus.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].summary, "end");
  // The scripted message is delivered at once, the stream's on the pump.
  EXPECT_EQ(calls[0].body, "Scripted");
  EXPECT_EQ(calls[1].summary, "New levels");
  EXPECT_EQ(calls[1].body, "Ten more");
}

TEST(DesktopNotifications, MissingPartsEndInOneLineAndThePlayGoesOn) {
  struct Case {
    const char* name;
    bool serve;
    std::string library;
    std::string line;  // the start of the one line written
  } cases[] = {
      {"no libnotify", true, "libnotify-absent.so.4",
       "info Desktop notifications are off (libnotify-absent.so.4: cannot open"},
      {"no notification server", false, "libnotify.so.4",
       "error Desktop notification failed: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::NotificationBus bus(c.serve);
    NEED_BUS(bus);
    LogLines log;
    DesktopNotifier notifier({.library = c.library});
    notifier.Show("New levels", "Ten more");
    ASSERT_TRUE(PumpUntil(notifier, [&] { return !log.lines.empty(); }));
    notifier.Show("Later", "also");  // no crash, no second line for the library
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind(c.line, 0), 0u) << log.lines[0];
    EXPECT_EQ(notifier.shown(), 0);
  }
}

TEST(DesktopNotifications, ABusThatGoesAwayFailsTheShowButNotTheProcess) {
  test::NotificationBus bus;
  NEED_BUS(bus);
  LogLines log;
  DesktopNotifier notifier({});
  notifier.Show("First", "shown");
  ASSERT_TRUE(PumpUntil(notifier, [&] { return notifier.shown() == 1; }));
  bus.Kill();
  // Something else in the process may run GLib's default main loop: that is where GLib ends
  // the process for a lost session bus, unless the connection was told otherwise.
  using Iterate = int (*)(void*, int);
  auto iterate = reinterpret_cast<Iterate>(
      dlsym(dlopen("libglib-2.0.so.0", RTLD_LAZY), "g_main_context_iteration"));
  ASSERT_NE(iterate, nullptr);
  for (int i = 0; i < 100; ++i) {
    iterate(nullptr, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  notifier.Show("Second", "lost");
  ASSERT_TRUE(PumpUntil(notifier, [&] { return !log.lines.empty(); }));
  EXPECT_EQ(log.lines[0].rfind("error Desktop notification failed: ", 0), 0u) << log.lines[0];
  EXPECT_EQ(notifier.shown(), 1);
}

}  // namespace net_push_notify_test
}  // namespace engine::platform
