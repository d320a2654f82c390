// The push client against a local push server: the dependency check, a subscription that
// delivers mapped messages on the main thread, drops and comes back without losing or
// repeating a message, fails cleanly when its first connection fails, and stops at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "engine/platform/push_messaging.h"
#include "tests/engine/net_push_server.h"
#include "tests/support/loopback_port.h"

namespace engine::platform {
namespace net_push_stream_test {

/// Pumps until `done` holds, sleeping a millisecond between pumps; bounded.
bool PumpUntil(PushMessaging& push, const std::function<bool()>& done) {
  for (int i = 0; i < 10000 && !done(); ++i) {
    push.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

PushMessaging::Settings Fast(std::string server) {
  PushMessaging::Settings s;
  s.server = std::move(server);
  s.firstRetry = 0.01;
  s.maxRetry = 0.05;
  s.connectTimeout = 2;
  return s;
}

std::string RefusedUrl() {
  return "http://127.0.0.1:" + std::to_string(testing_support::FreeLoopbackPort());
}

TEST(PushMessage, StreamEventsMapOntoTheReceivedRecord) {
  PushMessage m;
  EXPECT_FALSE(PushMessage::FromEvent({{"event", "keepalive"}, {"topic", "t"}}, m));
  EXPECT_FALSE(PushMessage::FromEvent({{"event", "open"}}, m));
  EXPECT_FALSE(PushMessage::FromEvent(nlohmann::json::array(), m));

  ASSERT_TRUE(PushMessage::FromEvent(
      nlohmann::json::parse(R"({"id":"m1","time":5,"event":"message","topic":"news",
        "title":"New levels","message":"Ten more","click":"https://zentrovo.example/news",
        "tags":["tada","levels"],"priority":4})"),
      m));
  EXPECT_TRUE(m.hasNotification);
  EXPECT_EQ(m.title, "New levels");
  EXPECT_EQ(m.body, "Ten more");
  EXPECT_EQ(m.from, "news");
  EXPECT_EQ(m.link, "https://zentrovo.example/news");
  using Data = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(m.data, (Data{{"id", "m1"}, {"priority", "4"}, {"tags", "tada,levels"}}));

  ASSERT_TRUE(PushMessage::FromEvent({{"campaign", "winter"}}, m));  // no event: a message
  EXPECT_FALSE(m.hasNotification);
  EXPECT_EQ(m.from, "");
  EXPECT_EQ(m.data, (Data{{"campaign", "winter"}}));
}

TEST(PushDependencies, AvailableOnlyWithAServerThatAnswers) {
  test::PushServer server;
  struct Case {
    std::string url;
    DependencyStatus status;
  } cases[] = {
      {server.Url(), DependencyStatus::Available},
      {"", DependencyStatus::UnavailableMissing},
      {RefusedUrl(), DependencyStatus::UnavailableOther},
  };
  for (auto& c : cases) {
    PushMessaging push(Fast(c.url));
    std::optional<DependencyStatus> got;
    push.CheckDependenciesAsync([&got](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got.has_value()) << "answered outside the pump";
    ASSERT_TRUE(PumpUntil(push, [&] { return got.has_value(); })) << c.url;
    EXPECT_EQ(*got, c.status) << c.url;
  }
}

TEST(PushDependencies, AProtectedTopicNeedsItsCredentials) {
  test::PushServer server;
  // "zentrovo:s3cret" in Base64.
  struct Case {
    const char* name;
    std::string required, token, credentials;
    DependencyStatus status;
  } cases[] = {
      {"token", "Bearer tk_right", "tk_right", "", DependencyStatus::Available},
      {"credentials", "Basic emVudHJvdm86czNjcmV0", "", "zentrovo:s3cret",
       DependencyStatus::Available},
      {"none sent (401)", "Bearer tk_right", "", "", DependencyStatus::UnavailablePermission},
      {"wrong token (403)", "Bearer tk_right", "tk_wrong", "",
       DependencyStatus::UnavailablePermission},
      {"a line break is never sent", "Bearer tk_right", "tk_right\r\nX-Forged: 1", "",
       DependencyStatus::UnavailablePermission},
      {"open topic", "", "", "", DependencyStatus::Available},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.RequireAuthorization(c.required);
    PushMessaging::Settings s = Fast(server.Url());
    s.accessToken = c.token;
    s.credentials = c.credentials;
    PushMessaging push(s);
    std::optional<DependencyStatus> got;
    push.CheckDependenciesAsync([&got](DependencyStatus st) { got = st; }, "news");
    ASSERT_TRUE(PumpUntil(push, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.status);
  }
  for (const std::string& sent : server.Authorizations())
    EXPECT_EQ(sent.find("X-Forged"), std::string::npos);

  // With the right token the stream is opened with it too.
  server.RequireAuthorization("Bearer tk_right");
  PushMessaging::Settings s = Fast(server.Url());
  s.accessToken = "tk_right";
  PushMessaging push(s);
  std::optional<TaskResult> subscribed;
  push.SubscribeAsync("news", [&](const TaskResult& r) { subscribed = r; });
  ASSERT_TRUE(PumpUntil(push, [&] { return subscribed.has_value(); }));
  EXPECT_EQ(subscribed->state, TaskState::Completed);
  EXPECT_EQ(server.Authorizations().back(), "Bearer tk_right");
}

TEST(PushStream, DeliversMessagesAndResumesAfterADropWithoutLossOrRepeat) {
  test::PushServer server;
  PushMessaging push(Fast(server.Url()));
  std::vector<PushMessage> received;
  std::thread::id mainThread = std::this_thread::get_id();
  push.SetMessageHandler([&](const PushMessage& m) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    received.push_back(m);
  });
  std::optional<TaskResult> subscribed;
  push.SubscribeAsync("news", [&](const TaskResult& r) { subscribed = r; });
  ASSERT_TRUE(PumpUntil(push, [&] { return subscribed.has_value(); }));
  EXPECT_EQ(subscribed->state, TaskState::Completed);

  server.Publish({{"id", "m1"}, {"topic", "news"}, {"message", "first"}});
  ASSERT_TRUE(PumpUntil(push, [&] { return received.size() == 1; }));
  EXPECT_EQ(received[0].body, "first");

  server.Drop();
  server.Publish({{"id", "m2"}, {"topic", "news"}, {"message", "while away"}});
  ASSERT_TRUE(PumpUntil(push, [&] { return push.streamsOpened() == 2 && received.size() == 2; }));
  server.Publish({{"id", "m3"}, {"topic", "news"}, {"message", "after"}});
  ASSERT_TRUE(PumpUntil(push, [&] { return received.size() == 3; }));
  EXPECT_EQ(received[1].body, "while away");
  EXPECT_EQ(received[2].body, "after");
  EXPECT_EQ(server.Sinces(), (std::vector<std::string>{"", "m1"}));

  push.Stop();  // ends the open stream without waiting for it to go quiet
  EXPECT_EQ(push.Pump(), 0);
  EXPECT_EQ(received.size(), 3u) << "a message came twice";
}

TEST(PushStream, AFailedFirstConnectionFailsTheSubscriptionWithItsCode) {
  test::PushServer server;
  struct Case {
    std::string url, topic, code;
  } cases[] = {
      {server.Url(), "missing", "NotFound"},
      {RefusedUrl(), "news", "Unavailable"},
      {server.Url(), "../v1/health", "InvalidArgument"},
      {"", "news", "Unavailable"},
  };
  for (auto& c : cases) {
    PushMessaging push(Fast(c.url));
    std::optional<TaskResult> subscribed;
    push.SubscribeAsync(c.topic, [&](const TaskResult& r) { subscribed = r; });
    ASSERT_TRUE(PumpUntil(push, [&] { return subscribed.has_value(); })) << c.topic;
    EXPECT_EQ(subscribed->state, TaskState::Faulted) << c.topic;
    auto failures = subscribed->Flattened();
    ASSERT_EQ(failures.size(), 1u) << c.topic;
    EXPECT_EQ(failures[0].code, c.code) << c.topic;
    push.Stop();
    EXPECT_EQ(push.streamsOpened(), 0) << c.topic;
  }
  EXPECT_EQ(server.Sinces(), std::vector<std::string>{"(missing topic)"}) << "asked again";
}

TEST(PushStream, HeldScriptedMessagesWaitForAHandler) {
  PushMessaging push(Fast(""));
  push.DeliverEvent({{"title", "T"}, {"message", "B"}});
  push.DeliverEvent({{"event", "keepalive"}});  // not a message: never held
  std::vector<PushMessage> received;
  push.SetMessageHandler([&](const PushMessage& m) { received.push_back(m); });
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].title, "T");
  push.SetMessageHandler({});
  push.DeliverEvent({{"message", "later"}});
  EXPECT_EQ(push.DropHeldEvents(), 1);
}

}  // namespace net_push_stream_test
}  // namespace engine::platform
