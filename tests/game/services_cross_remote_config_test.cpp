// Remote configuration against a local server: the lines of a successful fetch and the one
// list step the frame after it, the values and ETag kept for the next run (which gets 304),
// and every fault ending in its lines with the stored values untouched and no list step.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>

#include "engine/platform/push_messaging.h"
#include "engine/platform/remote_config.h"
#include "services/service_control.h"
#include "services_cross_support.h"
#include "tests/support/loopback_port.h"

namespace cross_test {
namespace services_cross_remote_config_test {

using engine::PlayerPrefs;
using engine::platform::RemoteConfig;

// Each test starts a local server and then builds a ConfigFixture, which seeds the preferences,
// installs a RemoteConfig for one URL and runs frames until no web request is pending. The
// assertions therefore look at a fetch that has already ended. They read the kept trace, the
// stored preferences and the server's own request list. Servers are declared before the fixture,
// so the fixture is destroyed first.
constexpr const char* kConfig = R"({"adduration":"30","ad_inhouse":"7-V-G-Seven"})";

/// A port that refuses connections: bound, never listening.
class ClosedPort {
 public:
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_.Port()) + "/config"; }

 private:
  testing_support::ClosedLoopbackPort port_;
};

void AddRoutes(httplib::Server& s, std::mutex& m, std::condition_variable& cv, bool& released) {
  s.Get("/config", [](const httplib::Request& req, httplib::Response& res) {
    res.set_header("ETag", "\"v1\"");
    // The ETag header is set before this branch, so the 304 answer carries it too. A first run has
    // no stored ETag and falls through to the full body.
    if (req.get_header_value("If-None-Match") == "\"v1\"") {
      res.status = 304;
      return;
    }
    res.set_content(kConfig, "application/json");
  });
  s.Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  s.Get("/500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  s.Get("/429", [](const httplib::Request&, httplib::Response& res) {
    res.status = 429;
    // An absolute date keeps the expected throttling line independent of when the test runs.
    res.set_header("Retry-After", "Wed, 21 Oct 2037 07:28:00 GMT");
  });
  s.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
    // The response promises 200 bytes but the first call writes 20. The next call comes with
    // offset 20 and returns false, which drops the connection with the body 180 bytes short.
    res.set_content_provider(200, "application/json",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               sink.write(kConfig, 20);
                               return true;
                             });
  });
  s.Get("/html", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>maintenance</html>", "text/html");
  });
  s.Get("/numbers", [](const httplib::Request&, httplib::Response& res) {
    // Valid JSON, but the value is a number where kConfig has a string; the fault test expects it
    // to be refused like the HTML page.
    res.set_content(R"({"adduration":30})", "application/json");
  });
  s.Get("/slow", [&m, &cv, &released](const httplib::Request&, httplib::Response& res) {
    std::unique_lock lock(m);
    // The predicate covers spurious wake-ups and a release that came before the wait. The 20 s
    // bound far exceeds the 0.3 s client timeout used with this route.
    cv.wait_for(lock, std::chrono::seconds(20), [&released] { return released; });
    res.set_content(kConfig, "application/json");
  });
}

/// The local server, a store holding the values of an earlier run, and ServiceControl.
class ConfigFixture : public CrossFixture {
 public:
  // CrossFixture has already emptied the store, so only these values exist and no ETag does: the
  // first request is unconditional.
  explicit ConfigFixture(const std::string& url, double timeout = 5) {
    PlayerPrefs::SetString(RemoteConfig::kValuesKey, R"({"ad_inhouse":"","adduration":"old"})");
    Install(url, timeout);
  }
  // The runtime goes before the RemoteConfig is uninstalled, so no scene object is left that could
  // still reach it. CrossFixture's destructor then shuts down web requests and clears the store.
  ~ConfigFixture() {
    runtime.reset();
    engine::platform::InstallRemoteConfig(nullptr);
  }
  // The trace is cleared before ServiceControl is created, so the lines read later belong to this
  // run alone. An earlier ServiceControl must be destroyed first, because a second one removes
  // itself.
  void Install(const std::string& url, double timeout) {
    engine::platform::InstallRemoteConfig(
        std::make_unique<RemoteConfig>(RemoteConfig::Settings{.url = url, .timeout = timeout}));
    engine::trace::ClearKept();
    control = scene().CreateObject("ServiceControl")->AddComponent<ServiceControl>();
    UntilNetworkIdle();
  }
  /// The log lines from "Fetching data..." on, without the push check's line and the
  /// downloads of the list.
  std::vector<std::string> FetchLines() {
    std::vector<std::string> out;
    for (auto& l : LogLines())
      if (l.rfind("Could not resolve all push", 0) != 0 && l.rfind("Download", 0) != 0 &&
          l.rfind("download", 0) != 0)
        out.push_back(l);
    return out;
  }
  // Gives the frame of the first record with this exact message, or -1. Two absent messages would
  // compare equal, so check that the lines exist as well.
  long long FrameOf(const std::string& msg) {
    for (auto& r : engine::trace::Kept())
      if (r.value("msg", "") == msg) return r["f"].get<long long>();
    return -1;
  }
  // Set by the latest Install; once its object is destroyed, it must not be used until the next
  // Install.
  ServiceControl* control = nullptr;
};

struct ServerSet {
  LocalHttp http;
  std::mutex m;
  std::condition_variable cv;
  bool released = false;
  // Routes are registered before Start, which launches the listening thread.
  ServerSet() {
    AddRoutes(http.server(), m, cv, released);
    http.Start();
  }
  ~ServerSet() {
    {
      std::lock_guard lock(m);
      released = true;
    }
    cv.notify_all();
  }
};

TEST(RemoteConfigFetch, LogsEveryKeyAndHandsTheListOverOnceTheFrameAfterTheFetch) {
  ServerSet servers;
  ConfigFixture f(servers.http.Url("/config"));
  // The keys are expected in alphabetical order, although kConfig lists adduration first.
  // InitCrossAds falls between them because it follows the ad_inhouse key.
  EXPECT_EQ(f.FetchLines(),
            (std::vector<std::string>{"Fetching data...", "Fetch completed successfully!",
                                      "key: ad_inhouse", "InitCrossAds", "key: adduration"}));
  EXPECT_EQ(f.FrameOf("InitCrossAds"), f.FrameOf("Fetch completed successfully!"));
  EXPECT_EQ(f.cross->listCrossInfo.size(), 1u);
  // Both sides are parsed so that key order and spacing don't matter.
  EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString(RemoteConfig::kValuesKey)),
            nlohmann::json::parse(kConfig));
  EXPECT_EQ(PlayerPrefs::GetString(RemoteConfig::kETagKey), "\"v1\"");

  // The next run asks with the ETag, is told nothing changed, and applies the kept values.
  f.scene().Destroy(f.control->gameObject());
  f.Frame();
  // With the list emptied, the single entry checked below can only come from the second run.
  f.cross->listCrossInfo.clear();
  f.Install(servers.http.Url("/config"), 5);
  auto requests = servers.http.Requests();
  // Stops here on a wrong count, since the next line indexes the second request.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].get_header_value("If-None-Match"), "\"v1\"");
  EXPECT_EQ(f.FetchLines(),
            (std::vector<std::string>{"Fetching data...", "Fetch completed successfully!",
                                      "key: ad_inhouse", "InitCrossAds", "key: adduration"}));
  EXPECT_EQ(f.cross->listCrossInfo.size(), 1u);
  EXPECT_EQ(servers.http.Count("/config"), 2) << "no fetch retries";
}

TEST(RemoteConfigFetch, EachFaultEndsInItsLinesAndKeepsTheStoredValues) {
  ServerSet servers;
  ClosedPort closed;
  // Transport and status failures add a reason line; a body that arrives but can't be used ends
  // after two lines.
  const std::vector<std::string> error = {"Fetching data...", "Fetch encountered an error.",
                                          "Fetch failed for unknown reason"};
  const std::vector<std::string> invalid = {"Fetching data...", "Fetch encountered an error."};
  struct Case {
    std::string url;
    std::vector<std::string> lines;
  } cases[] = {
      {servers.http.Url("/404"), error},
      {servers.http.Url("/500"), error},
      {servers.http.Url("/truncated"), error},
      {servers.http.Url("/slow"), error},  // past the 0.3 s timeout
      {closed.Url(), error},
      {"", error},  // no address configured
      {servers.http.Url("/html"), invalid},
      {servers.http.Url("/numbers"), invalid},
  };
  for (auto& c : cases) {
    // A new fixture per case reseeds the store, so no case inherits another's state. The server is
    // shared: its worker pool answers later cases while the /slow handler still waits.
    ConfigFixture f(c.url, 0.3);
    EXPECT_EQ(f.FetchLines(), c.lines) << c.url;
    EXPECT_EQ(PlayerPrefs::GetString(RemoteConfig::kValuesKey),
              R"({"ad_inhouse":"","adduration":"old"})")
        << c.url;
    EXPECT_FALSE(PlayerPrefs::HasKey(RemoteConfig::kETagKey)) << c.url;
    f.Frames(3);  // the game goes on
  }
}

TEST(RemoteConfigFetch, ThrottlingNamesTheEndOfTheWait) {
  ServerSet servers;
  ConfigFixture f(servers.http.Url("/429"));
  EXPECT_EQ(f.FetchLines(),
            (std::vector<std::string>{"Fetching data...", "Fetch encountered an error.",
                                      "Fetch throttled until 2037-10-21 07:28:00 UTC"}));
  EXPECT_EQ(servers.http.Count("/429"), 1);
}

TEST(RemoteConfigFetch, ASelfSignedServerFailsVerification) {
  TempDir dir;
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      dir.File("key.pem") + " -out " + dir.File("cert.pem") + " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "the openssl program makes the certificate";
  LocalHttp tls(dir.File("cert.pem"), dir.File("key.pem"));
  tls.server().Get("/config", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(kConfig, "application/json");
  });
  tls.Start();
  ConfigFixture f(tls.Url("/config", "https"));
  EXPECT_EQ(f.FetchLines(),
            (std::vector<std::string>{"Fetching data...", "Fetch encountered an error.",
                                      "Fetch failed for unknown reason"}));
  EXPECT_EQ(PlayerPrefs::GetString(RemoteConfig::kValuesKey),
            R"({"ad_inhouse":"","adduration":"old"})");
}

TEST(RemoteConfigFetch, ASecondServiceControlRemovesItselfAndFetchesNothing) {
  ServerSet servers;
  ConfigFixture f(servers.http.Url("/config"));
  f.scene().CreateObject("Another")->AddComponent<ServiceControl>();
  // Runs at least two frames even with nothing pending, which gives the duplicate time to be
  // removed. The single request counted below is the fixture's own.
  f.UntilNetworkIdle();
  EXPECT_EQ(f.scene().Find("Another"), nullptr);
  EXPECT_EQ(servers.http.Count("/config"), 1);
}

}  // namespace services_cross_remote_config_test
}  // namespace cross_test
