// Web requests against a local server: the status decides success, only http and https are
// spoken, hanging and oversized transfers end, downloads appear only when complete, and
// completions of background requests run on the main thread inside Pump.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/net/web_request.h"
#include "engine/net/web_requests.h"
#include "tests/engine/temp_dir.h"
#include "tests/support/loopback_port.h"

namespace engine {
namespace net_web_request_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds a 300000-byte binary body in which neighbouring bytes differ: 0, 31, 62 and so on, with
// index 9 giving 279 % 251 = 28. The pattern repeats only every 251 bytes, so a body that is cut
// short, or shifted by a few bytes, does not compare equal.
std::string VideoBytes() {
  std::string bytes(300000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 % 251);
  return bytes;
}

// Runs an HTTP server on its own thread for the lifetime of the object. The constructor returns
// only once the server is running, so a test can send requests straight away. Handlers run on the
// server's threads, which is why the /hold state is guarded by the mutex.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/levels.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"levels\":96}", "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such file", "text/plain");
    });
    server_.Get("/video.mp4", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(VideoBytes(), "video/mp4");
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // Joins the received content type and body with a bar, so one string comparison in the test
      // checks both.
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Answers only when released: a server that never replies in time.
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      // Counts the arrival under the lock and wakes WaitForHeld, then sleeps until the destructor
      // sets the flag or 30 seconds pass. Waiting gives the mutex up, so further requests and the
      // destructor can still take it.
      std::unique_lock lock(mutex_);
      ++held_;
      arrived_.notify_all();
      release_.wait_for(lock, 30s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // Binding happens before the thread starts, so the chosen port is already stored when Url is
    // first called and no other thread writes it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  // The order matters: held handlers are released first, because otherwise joining the thread
  // could wait up to 30 seconds for one still asleep in /hold. The flag is set under the mutex so
  // that a handler about to sleep cannot miss the wake-up.
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Blocks until `count` requests reached /hold.
  bool WaitForHeld(int count) {
    // Returns false if the count is not reached within 30 seconds, so a request that never arrives
    // fails the test instead of hanging it.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, 30s, [&] { return held_ >= count; });
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable arrived_, release_;
  int held_ = 0;
  bool released_ = false;
};

/// A local port that refuses connections: bound, never listening.
class ClosedPort {
 public:
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_.Port()) + "/x"; }

 private:
  testing_support::ClosedLoopbackPort port_;
};

// Reads in binary mode so the bytes arrive unchanged. A file that cannot be opened yields an empty
// string, which then fails the comparison with the expected content.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WebRequest, StatusAndProtocolDecideSuccess) {
  LocalServer server;
  ClosedPort closed;
  struct Case {
    std::string url;
    bool ok, networkError, httpError;
    long status;
    std::string body;
  } cases[] = {
      {server.Url("/levels.json"), true, false, false, 200, "{\"levels\":96}"},
      {server.Url("/missing"), false, false, true, 404, "no such file"},  // complete, not ok
      {closed.Url(), false, true, false, 0, ""},
      {server.Url("/to-file"), false, true, false, 302, ""},  // redirect out of http
      {"file:///etc/passwd", false, true, false, 0, ""},
      {"ftp://127.0.0.1/x", false, true, false, 0, ""},
  };
  for (const Case& c : cases) {
    // Each request blocks until it has ended. The redirect case shows that a network error does
    // not imply status 0: the server did answer 302, and it is following the file address that
    // fails.
    WebResponse r = WebRequest::Get(c.url).Send();
    EXPECT_EQ(r.ok, c.ok) << c.url;
    EXPECT_EQ(r.networkError, c.networkError) << c.url;
    EXPECT_EQ(r.httpError, c.httpError) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_EQ(r.body, c.body) << c.url;
    // An error text must be present exactly when the request is not ok, so a 404 needs one too,
    // although its transfer completed.
    EXPECT_EQ(r.error.empty(), c.ok) << c.url << ": " << r.error;
  }
}

TEST(WebRequest, PostCarriesBodyAndContentType) {
  LocalServer server;
  WebResponse r =
      WebRequest::Post(server.Url("/echo"), "{\"event\":\"LevelLoaded_05\"}", "application/json")
          .Send();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "application/json|{\"event\":\"LevelLoaded_05\"}");

  // The line break inside the content type would start a second header line if it were sent as
  // given.
  WebResponse bad = WebRequest::Post(server.Url("/echo"), "x", "text/plain\r\nX-Evil: 1").Send();
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.status, 0);  // refused before anything was sent
}

TEST(WebRequest, HangingAndOversizedTransfersEnd) {
  LocalServer server;
  WebRequest hanging = WebRequest::Get(server.Url("/hold"));
  // Far shorter than the 30 seconds /hold may wait, so the client's limit ends the transfer and
  // not the server's late answer.
  hanging.timeout = 0.2;
  WebResponse r = hanging.Send();
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;

  WebRequest big = WebRequest::Get(server.Url("/video.mp4"));
  // The body is 300000 bytes, so the limit is passed early. What was received by then may stay in
  // the response, but never more than the limit.
  big.maxBytes = 1000;
  WebResponse b = big.Send();
  EXPECT_TRUE(b.networkError);
  EXPECT_TRUE(b.body.size() <= 1000u);
}

TEST(WebRequest, DownloadAppearsOnlyWhenComplete) {
  LocalServer server;
  ClosedPort closed;
  TempDir dir;
  std::string target = dir.File("cache0.mp4");

  WebResponse ok = WebRequest::Get(server.Url("/video.mp4")).DownloadTo(target);
  ASSERT_TRUE(ok.ok) << ok.error;
  // Comparing inside EXPECT_TRUE keeps a failure from printing two 300000-byte strings.
  EXPECT_TRUE(ReadFile(target) == VideoBytes());
  EXPECT_TRUE(ok.body.empty());
  // The target must be the folder's only entry; a temporary file left beside it would make the
  // count 2.
  EXPECT_EQ(dir.Count(), 1u);

  struct Case {
    const char* name;
    WebRequest request;
  } failures[] = {
      {"404", WebRequest::Get(server.Url("/missing"))},
      {"closed port", WebRequest::Get(closed.Url())},
      {"too large",
       [&] {
         WebRequest r = WebRequest::Get(server.Url("/video.mp4"));
         r.maxBytes = 100000;  // fails after part of the body was written
         return r;
       }()},
  };
  // Each failure is tried twice: on a path that does not exist yet, where nothing may appear, and
  // over the finished download, which must keep its old bytes.
  for (const Case& c : failures) {
    std::string fresh = dir.File("fresh.mp4");
    WebResponse r = c.request.DownloadTo(fresh);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_FALSE(fs::exists(fresh)) << c.name;
    // An earlier download stays as it was.
    WebResponse again = c.request.DownloadTo(target);
    EXPECT_FALSE(again.ok) << c.name;
    EXPECT_TRUE(ReadFile(target) == VideoBytes()) << c.name;
    EXPECT_EQ(dir.Count(), 1u) << c.name << ": a partial file was left";
  }

  WebResponse noFolder =
      WebRequest::Get(server.Url("/video.mp4")).DownloadTo(dir.File("missing/cache1.mp4"));
  // A missing parent folder is reported as an error and not created.
  EXPECT_FALSE(noFolder.ok);
  EXPECT_NE(noFolder.error.find("cannot write"), std::string::npos) << noFolder.error;
}

/// Pumps like a frame loop until every request was delivered.
void PumpUntilIdle() {
  // The deadline stops a lost completion from looping forever. When it passes, the function
  // returns without a failure of its own, so callers must check the result themselves.
  auto give_up = std::chrono::steady_clock::now() + 30s;
  while (WebRequests::Pending() > 0 && std::chrono::steady_clock::now() < give_up) {
    WebRequests::Pump();
    std::this_thread::sleep_for(1ms);
  }
}

TEST(WebRequests, CompletionsRunOnTheMainThreadInsidePump) {
  LocalServer server;
  TempDir dir;
  const std::thread::id main = std::this_thread::get_id();
  // True only while Pump is being called, so a completion that reads true was run from inside that
  // call.
  bool pumping = false;
  struct Seen {
    int calls = 0;
    bool onMain = false, inPump = false;
    WebResponse response;
  } levels, missing, video;
  // Makes a completion that writes into the given Seen by reference, so the three records must
  // outlive the delivery. Counting calls also exposes a completion that is delivered twice.
  auto record = [&](Seen& seen) {
    return [&](const WebResponse& r) {
      ++seen.calls;
      seen.onMain = std::this_thread::get_id() == main;
      seen.inPump = pumping;
      seen.response = r;
    };
  };
  WebRequests::Send(WebRequest::Get(server.Url("/levels.json")), record(levels));
  WebRequests::Send(WebRequest::Get(server.Url("/missing")), record(missing));
  WebRequests::Download(WebRequest::Get(server.Url("/video.mp4")), dir.File("v.mp4"),
                        record(video));
  // Holds however quickly the transfers finish, because a request stays pending until Pump has
  // delivered it.
  EXPECT_EQ(WebRequests::Pending(), 3);

  auto give_up = std::chrono::steady_clock::now() + 30s;
  while (WebRequests::Pending() > 0 && std::chrono::steady_clock::now() < give_up) {
    pumping = true;
    WebRequests::Pump();
    pumping = false;
    std::this_thread::sleep_for(1ms);
  }
  for (Seen* s : {&levels, &missing, &video}) {
    EXPECT_EQ(s->calls, 1);
    EXPECT_TRUE(s->onMain);
    EXPECT_TRUE(s->inPump);
  }
  EXPECT_EQ(levels.response.body, "{\"levels\":96}");
  EXPECT_TRUE(missing.response.httpError);
  EXPECT_TRUE(video.response.ok);
  EXPECT_TRUE(ReadFile(dir.File("v.mp4")) == VideoBytes());
}

TEST(WebRequests, ShutdownAbortsRunningTransfersAndDropsTheirCompletions) {
  LocalServer server;
  int calls = 0;
  WebRequest hanging = WebRequest::Get(server.Url("/hold"));
  hanging.timeout = 0;  // only the shutdown can end it
  WebRequests::Send(hanging, [&](const WebResponse&) { ++calls; });
  // Waits until the server holds the request, so that Shutdown meets a transfer in progress and
  // not one that has yet to start.
  ASSERT_TRUE(server.WaitForHeld(1));
  WebRequests::Shutdown();
  EXPECT_EQ(WebRequests::Pending(), 0);
  EXPECT_EQ(WebRequests::Pump(), 0);
  EXPECT_EQ(calls, 0);

  // The workers start again for the next request.
  WebRequests::Send(WebRequest::Get(server.Url("/levels.json")),
                    [&](const WebResponse& r) { calls += r.ok ? 1 : 100; });
  PumpUntilIdle();
  // The total tells the outcomes apart: 1 is a single success, 101 or 100 would include a failed
  // request, and 2 would mean the aborted request's completion was still delivered.
  EXPECT_EQ(calls, 1);
}

}  // namespace net_web_request_test
}  // namespace engine
