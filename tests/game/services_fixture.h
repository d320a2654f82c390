#pragma once
// A headless frame loop holding the two service objects, Bridge and then ShowAds (their
// frame steps run in that order), over a local ad back-end; the trace kept in memory and
// error lines collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/platform/local_ad_backend.h"
#include "services/bridge.h"
#include "services/service_settings.h"
#include "services/show_ads.h"

namespace services_test {

inline constexpr const char* kUnit = "5f3a9c1e7b2d4a60";

class ServicesFixture {
 public:
  explicit ServicesFixture(engine::platform::LocalAdBackend::Settings ads = {}) {
    engine::trace::ClearKept();
    engine::trace::KeepInMemory(true);
    engine::log::SetStderrEnabled(false);
    listener_ = engine::log::AddListener([this](engine::log::Level level, std::string_view msg) {
      if (level == engine::log::Level::Error) errors.emplace_back(msg);
    });
    ServiceSettings& settings = ServiceSettings::Current();
    settings = ServiceSettings();
    settings.storeUrl = "https://store.example/details?id=com.zentrovo";
    settings.instagramUrl = "https://instagram.example/zentrovo";
    settings.facebookUrl = "https://facebook.example/zentrovo";
    settings.youtubeUrl = "https://youtube.example/@zentrovo/videos";
    settings.twitterUrl = "https://twitter.example/zentrovo";
    settings.websiteUrl = "https://zentrovo.example/";
    settings.adUnitId = kUnit;
    settings.adSdkKey = "sdk-key";
    settings.adPlatform = "TestMediation";
    runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{});
    std::string why;
    EXPECT_TRUE(runtime->Init(&why)) << why;
    auto owned = std::make_unique<engine::platform::LocalAdBackend>(runtime->scene(), ads);
    backend = owned.get();
    engine::platform::InstallAdMediation(std::move(owned));
    bridge = runtime->scene().CreateObject("Bridge")->AddComponent<Bridge>();
    showAds = runtime->scene().CreateObject("ShowAds")->AddComponent<ShowAds>();
  }
  ~ServicesFixture() {
    runtime.reset();
    engine::platform::InstallAdMediation(nullptr);
    engine::log::RemoveListener(listener_);
    engine::log::SetStderrEnabled(true);
    engine::trace::KeepInMemory(false);
    engine::trace::ClearKept();
  }

  engine::Scene& scene() { return runtime->scene(); }
  double Now() { return scene().clock.time; }
  /// One frame; callbacks handed to the ad worker during it have arrived when it returns.
  void Frame() {
    runtime->RunFrame();
    backend->WaitForCallbacks();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void RunFor(double seconds) {
    double until = Now() + seconds;
    while (Now() + 1e-6 < until) Frame();
  }
  /// Frames until a video is ready (the service starts in the first frame).
  void UntilReady() {
    for (int i = 0; i < 600 && !backend->IsRewardedAdReady(kUnit); ++i) Frame();
    ASSERT_TRUE(backend->IsRewardedAdReady(kUnit));
  }
  /// Trace records with `key` equal to `value`.
  std::vector<engine::trace::Record> Records(const std::string& key, const std::string& value) {
    std::vector<engine::trace::Record> out;
    for (auto& r : engine::trace::Kept())
      if (r.contains(key) && r[key] == value) out.push_back(r);
    return out;
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> out;
    for (auto& r : engine::trace::Kept())
      if (r.contains("msg")) out.push_back(r["msg"].get<std::string>());
    return out;
  }

  std::unique_ptr<engine::Runtime> runtime;
  engine::platform::LocalAdBackend* backend = nullptr;
  Bridge* bridge = nullptr;
  ShowAds* showAds = nullptr;
  std::vector<std::string> errors;

 private:
  int listener_ = 0;
};

}  // namespace services_test
