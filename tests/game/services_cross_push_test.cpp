// Push messages in ServiceControl: the set-up against a local push server and its lines, a
// received message written line by line, the token never written, the end of a task with
// nested failures, and a run without a push server.
#include <gtest/gtest.h>

#include "app/config.h"
#include "engine/platform/push_messaging.h"
#include "engine/platform/remote_config.h"
#include "services/service_control.h"
#include "services_fixture.h"
#include "tests/engine/net_push_server.h"

namespace services_cross_push_test {

using engine::platform::PushMessaging;
using engine::platform::TaskFailure;
using engine::platform::TaskResult;
using services_test::ServicesFixture;

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

class PushFixture : public ServicesFixture {
 public:
  // Installs the messaging and the topic before ServiceControl is added, so that its set-up finds
  // both. An empty server address makes a run without a push server.
  explicit PushFixture(const std::string& server, const std::string& accessToken = "") {
    PushMessaging::Settings s;
    s.server = server;
    s.accessToken = accessToken;
    s.token = [] { return std::string(kToken); };
    engine::platform::InstallPush(std::make_unique<PushMessaging>(s));
    ServiceSettings::Current().pushTopic = "news";
    control = scene().CreateObject("ServiceControl")->AddComponent<ServiceControl>();
  }
  ~PushFixture() {
    // The runtime goes first, so ServiceControl is destroyed while the messaging object it works
    // with still exists. Only then is the shared slot emptied for the next test.
    runtime.reset();
    engine::platform::InstallPush(nullptr);
  }
  /// Frames until `line` was written; bounded.
  bool UntilLine(const std::string& line) {
    // The server answers in real time and not in game time, so each frame is followed by a short
    // sleep. With 5000 rounds of at least a millisecond, a missing line takes five seconds or more
    // to report. The log is searched before each frame, so a line that is already there costs
    // none.
    for (int i = 0; i < 5000; ++i) {
      for (auto& l : LogLines())
        if (l == line) return true;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  /// The log lines from `first` on.
  std::vector<std::string> LinesFrom(const std::string& first) {
    auto all = LogLines();
    auto it = std::find(all.begin(), all.end(), first);
    // Starts at the first match. If the line was never written, the result is an empty list.
    return {it, all.end()};
  }
  ServiceControl* control = nullptr;
};

TEST(PushService, SetsUpAgainstTheServerAndLogsEachMessage) {
  test::PushServer server;
  PushFixture f(server.Url());
  ASSERT_TRUE(f.UntilLine("SubscribeAsync completed"));
  EXPECT_EQ(f.control->dependencyStatus, engine::platform::DependencyStatus::Available);
  // UntilLine also finds lines written earlier, so this loop requires each line to be there but
  // says nothing about their order.
  for (const char* line : {"Push messaging initialized", "RequestPermissionAsync completed",
                           "Received Registration Token", "GET TOKEN ASYNC"})
    EXPECT_TRUE(f.UntilLine(line)) << line;

  // Published only after the subscription is complete. The topic comes out as "from", the message
  // as "body" and the click address as "link"; the ID has no line of its own and is listed under
  // "data".
  server.Publish({{"id", "m1"},
                  {"topic", "news"},
                  {"title", "New levels"},
                  {"message", "Ten more"},
                  {"click", "https://zentrovo.example/news"}});
  ASSERT_TRUE(f.UntilLine("Received a new message"));
  EXPECT_EQ(f.LinesFrom("Received a new message"),
            (std::vector<std::string>{"Received a new message", "title: New levels",
                                      "body: Ten more", "from: news",
                                      "link: https://zentrovo.example/news", "data:", "  id: m1"}));
  // The log says that a token was received, but its value must not turn up in any field of any
  // record, which is why the whole record is searched.
  for (auto& r : engine::trace::Kept()) EXPECT_EQ(r.dump().find(kToken), std::string::npos);
  EXPECT_TRUE(f.errors.empty());
}

TEST(PushService, AMessageWithoutSenderOrLinkWritesOnlyItsLines) {
  test::PushServer server;
  PushFixture f(server.Url());
  ASSERT_TRUE(f.UntilLine("SubscribeAsync completed"));
  // The scripted input's way in: the same record and handler as the stream.
  engine::platform::Push()->DeliverEvent(
      {{"title", "Hello"}, {"message", "World"}, {"campaign", "winter"}, {"priority", 2}});
  // The lines are there without a frame in between. The absent topic and link leave no blank
  // lines, unknown fields go under "data", and the number 2 is written as text.
  EXPECT_EQ(f.LinesFrom("Received a new message"),
            (std::vector<std::string>{"Received a new message", "title: Hello", "body: World",
                                      "data:", "  campaign: winter", "  priority: 2"}));
}

TEST(PushService, WithoutAServerItSaysSoOnceAndDropsScriptedMessages) {
  PushFixture f("");
  // Sent before the first frame, so the message is waiting when the set-up finds that there is no
  // server.
  engine::platform::Push()->DeliverEvent({{"message", "too early"}});
  // More than one frame, so that an error repeated on every step would show up as extra lines.
  f.Frames(3);
  EXPECT_EQ(f.errors, (std::vector<std::string>{
                          "Could not resolve all push service dependencies: UnavailableMissing",
                          "input: 1 push message(s) dropped: push messaging is not set up"}));
  for (auto& l : f.LogLines()) EXPECT_NE(l, "Received a new message");
}

TEST(PushService, AProtectedTopicRefusedIsOneDependencyLineAndTheTokenIsNeverWritten) {
  test::PushServer server;
  server.RequireAuthorization("Bearer tk_studio_secret");
  {
    // The inner block ends this run before the next begins. Both install their messaging in the
    // same place, and the destructor empties it.
    PushFixture f(server.Url(), "tk_stale_secret");
    ASSERT_TRUE(
        f.UntilLine("Could not resolve all push service dependencies: UnavailablePermission"));
    f.Frames(5);
    EXPECT_EQ(f.errors,
              (std::vector<std::string>{"Could not resolve all push service dependencies: "
                                        "UnavailablePermission"}));
    EXPECT_EQ(f.control->dependencyStatus,
              engine::platform::DependencyStatus::UnavailablePermission);
    // A refusal counts as a missing dependency, so the subscription is not even tried: no line
    // about it, whether completed or failed, and no request at the server.
    for (auto& l : f.LogLines()) EXPECT_EQ(l.find("SubscribeAsync"), std::string::npos) << l;
    EXPECT_EQ(server.Sinces().size(), 0u) << "no subscription after a refusal";
  }
  PushFixture f(server.Url(), "tk_studio_secret");
  ASSERT_TRUE(f.UntilLine("SubscribeAsync completed"));
  EXPECT_TRUE(f.errors.empty());
  // Both access tokens end in "_secret", so this one search would catch either of them.
  for (auto& r : engine::trace::Kept())
    EXPECT_EQ(r.dump().find("_secret"), std::string::npos) << r.dump();
}

TEST(PushService, ConfigRefusesASecretThatWouldBreakItsHeaderWithoutShowingIt) {
  // The JSON escapes decode to a real line break, which would end the header line and begin
  // another one, so that token is refused, as is one with a space. Credentials may contain a space
  // but need a colon between name and password, and must be a string.
  struct Case {
    std::string json;
    bool ok;
  } cases[] = {
      {R"({"pushAccessToken":"tk_AbC123"})", true},
      {R"({"pushCredentials":"studio:pass word"})", true},
      {R"({"pushAccessToken":"tk_AbC\r\nX-Forged: 1"})", false},
      {R"({"pushAccessToken":"tk AbC"})", false},
      {R"({"pushCredentials":"studio-without-colon"})", false},
      {R"({"pushCredentials":7})", false},
  };
  for (const Case& c : cases) {
    app::Config config;
    std::string error;
    EXPECT_EQ(app::ParseConfig(c.json, "cfg.json", config, &error), c.ok) << c.json;
    if (c.ok) continue;
    // The text stops after "push", so it fits the names of both settings.
    EXPECT_NE(error.find("wrong type or value out of range for \"push"), std::string::npos);
    // "AbC" is part of both refused tokens and "without-colon" of the refused credentials, so an
    // error message that quoted the value would be caught.
    EXPECT_EQ(error.find("AbC"), std::string::npos) << error;
    EXPECT_EQ(error.find("without-colon"), std::string::npos) << error;
  }
}

TEST(PushService, TaskCompletionLogsNestedFailuresFlattened) {
  PushFixture f("");
  f.Frame();
  // The frame above has already logged that there is no push server; that line must not mix with
  // the ones compared below.
  engine::trace::ClearKept();
  // The fields are message, code and inner failures. Only failures without inner ones are written,
  // so "subscription failed" does not appear. A code puts "Error.Unavailable: " before the
  // message; without one the message stands alone, as "topic refused" does from two levels down.
  TaskFailure outer{"subscription failed", "", {}};
  outer.inner.push_back({"cannot reach the server", "Unavailable", {}});
  outer.inner.push_back({"", "", {{"topic refused", "", {}}}});
  EXPECT_FALSE(f.control->LogTaskCompletion(TaskResult::Faulted({outer}), "SubscribeAsync"));
  EXPECT_EQ(f.LogLines(), (std::vector<std::string>{"SubscribeAsync encounted an error.",
                                                    "Error.Unavailable: cannot reach the server",
                                                    "topic refused"}));
  engine::trace::ClearKept();
  EXPECT_FALSE(f.control->LogTaskCompletion(TaskResult::Canceled(), "RequestPermissionAsync"));
  EXPECT_TRUE(f.control->LogTaskCompletion(TaskResult::Completed(), "SubscribeAsync"));
  // A result that has not finished returns false like a failure but writes nothing, so the list
  // below has just two lines.
  EXPECT_FALSE(f.control->LogTaskCompletion(TaskResult{}, "SubscribeAsync"));  // still running
  EXPECT_EQ(f.LogLines(), (std::vector<std::string>{"RequestPermissionAsync canceled.",
                                                    "SubscribeAsync completed"}));
}

}  // namespace services_cross_push_test
