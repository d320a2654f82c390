#pragma once
// For the cross-promotion and remote configuration tests: a localhost HTTP server (plain or
// with a self-signed certificate) that records what it was asked, a real short promotion
// clip, and a headless frame loop with the service objects, a data folder of its own and a
// canvas holding one cross-promotion slot.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/web_requests.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "services/cross_ads_event.h"
#include "services/kv_crossinstall.h"
#include "services_fixture.h"

namespace cross_test {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/zentrovo_cross_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string File(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A real two-second clip, made once per test run with the ffmpeg program.
inline const std::string& PromoClip() {
  static std::string bytes = [] {
    TempDir dir;
    std::string file = dir.File("clip.mp4");
    std::string cmd =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=160x200:rate=20 -t 2 "
        "-pix_fmt yuv420p " +
        file;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the ffmpeg program makes the test clip";
    return ReadFile(file);
  }();
  return bytes;
}

/// A localhost server on an ephemeral port; routes are added before Start.
class LocalHttp {
 public:
  /// With `certFile` and `keyFile`: HTTPS with that certificate.
  LocalHttp() : server_(std::make_unique<httplib::Server>()) {}
  LocalHttp(const std::string& certFile, const std::string& keyFile)
      : server_(std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())) {}
  ~LocalHttp() { Stop(); }

  httplib::Server& server() { return *server_; }
  void Start() {
    server_->set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex_);
      requests_.push_back(req);
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
  }
  std::string Url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Requests answered so far.
  std::vector<httplib::Request> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int Count(const std::string& path) {
    int n = 0;
    for (auto& r : Requests()) n += r.path == path;
    return n;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};

/// The service objects with KVcrossinstall, a data folder of their own, an empty store and a
/// canvas (reference 720 x 1280) holding the slot "Slot".
class CrossFixture : public services_test::ServicesFixture {
 public:
  CrossFixture() {
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    ServiceSettings::Current().persistentDataPath = data.path.string();
    engine::GameObject* canvas = scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    auto* full = canvas->AddComponent<engine::UIRect>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    engine::GameObject* slotObject = scene().CreateObject("Slot", canvas->transform());
    slot = slotObject->AddComponent<engine::UIRect>();
    slot->sizeDelta = {196, 264};
    slotEvent = slotObject->AddComponent<CrossAdsEvent>();
    slotEvent->container = slot;
    cross = scene().CreateObject("KVcrossinstall")->AddComponent<KVcrossinstall>();
    Frame();  // Start builds the panel
  }
  ~CrossFixture() {
    engine::WebRequests::Shutdown();
    engine::PlayerPrefs::DeleteAll();
  }

  /// Frames until no web request is in flight (bounded: a hung request fails the test).
  void UntilNetworkIdle() {
    Frame();  // queued steps that send requests run first
    for (int i = 0; i < 20000 && engine::WebRequests::Pending() > 0; ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(engine::WebRequests::Pending(), 0) << "a request never ended";
    Frame();
  }
  int CountLines(const std::string& prefix) {
    int n = 0;
    for (auto& l : LogLines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  /// Files in the data folder, by name.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(data.path)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  engine::GameObject* panel() { return cross->crossAdsPrefab->gameObject(); }

  TempDir data;
  engine::UIRect* slot = nullptr;
  CrossAdsEvent* slotEvent = nullptr;
  KVcrossinstall* cross = nullptr;
};

}  // namespace cross_test
