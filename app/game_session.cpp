#include "app/game_session.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>

#include "app/prefs_command.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/math/random.h"
#include "engine/net/web_requests.h"
#include "engine/platform/ad_mediation.h"
#include "engine/platform/local_ad_backend.h"
#include "engine/platform/push_messaging.h"
#include "engine/platform/remote_config.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "level_blocks/hint_dot.h"
#include "services/analytics.h"
#include "services/service_settings.h"
#include "ui/desktop_keys.h"
#include "ui/image_capturing.h"
#include "ui/list_level.h"
#include "ui/ui_controller.h"

namespace app {
namespace {

/// The push registration token: kept in the store, never written to the trace.
constexpr const char* kDeviceTokenKey = "PushDeviceToken";
/// How long the exit waits for the collector's reply to a batch on its way.
constexpr double kExitReplyWaitSeconds = 2;

const char* const kScreens[] = {"MainMenu",   "Settings",  "GamePlay",  "WinPopup",
                                "LosePopup",  "ListLevel", "RatePopup", "LoadingAdsPopup",
                                "RewardedAd", "CrossAds"};

// --- services: settings, the local ad back-end, the analytics outbox ---
engine::platform::LocalAdBackend::Settings AdBackendSettings(const LocalAdSettings& a,
                                                             bool headless) {
  using Backend = engine::platform::LocalAdBackend;
  Backend::Settings s;
  s.fill = a.fill == "never"        ? Backend::Fill::Never
           : a.fill == "fail-first" ? Backend::Fill::FailFirst
                                    : Backend::Fill::Always;
  s.failFirstLoads = a.failFirstLoads;
  s.loadSeconds = static_cast<float>(a.loadSeconds);
  s.videoSeconds = static_cast<float>(a.videoSeconds);
  s.revenue = a.revenue;
  // A real SDK calls back from its own thread; headless runs stay the same run every time.
  s.delivery = headless ? Backend::Delivery::MainThread : Backend::Delivery::WorkerThread;
  return s;
}

/// This device's push registration token: random, made once and kept in the store.
std::string DeviceToken() {
  std::string token = engine::PlayerPrefs::GetString(kDeviceTokenKey, "");
  if (token.size() == 32) return token;
  std::random_device device;
  static const char kHex[] = "0123456789abcdef";
  token.clear();
  for (int i = 0; i < 32; ++i) token += kHex[device() & 15];
  engine::PlayerPrefs::SetString(kDeviceTokenKey, token);
  return token;
}

/// Before the main scene is built: its service objects read the settings at creation.
void StartServices(engine::Runtime& rt, const Config& c, const ProgramOptions& o) {
  ServiceSettings& s = ServiceSettings::Current();
  s = {.storeUrl = c.storeUrl,
       .instagramUrl = c.instagramUrl,
       .facebookUrl = c.facebookUrl,
       .youtubeUrl = c.youtubeUrl,
       .twitterUrl = c.twitterUrl,
       .websiteUrl = c.websiteUrl,
       .adUnitId = c.adUnitId,
       .adSdkKey = c.adSdkKey,
       .adPlatform = c.adPlatform,
       .remoteConfigUrl = c.remoteConfigUrl,
       .pushServer = c.pushServer,
       .pushTopic = c.pushTopic,
       .persistentDataPath = o.dataDir,
       .crossAdsMaxBytes = c.crossAdsMaxBytes};
  engine::platform::InstallRemoteConfig(
      std::make_unique<engine::platform::RemoteConfig>(engine::platform::RemoteConfig::Settings{
          .url = c.remoteConfigUrl, .timeout = s.requestTimeout}));
  engine::platform::PushMessaging::Settings push{.server = c.pushServer,
                                                 .accessToken = c.pushAccessToken,
                                                 .credentials = c.pushCredentials,
                                                 .token = DeviceToken};
  // A window run on a desktop shows each message; a headless run only logs it.
  if (engine::platform::DesktopNotificationsWanted(o.headless,
                                                   std::getenv("DBUS_SESSION_BUS_ADDRESS")))
    push.notifier = std::make_shared<engine::platform::DesktopNotifier>(
        engine::platform::DesktopNotifier::Settings{});
  engine::platform::InstallPush(std::make_unique<engine::platform::PushMessaging>(push));
  rt.script().SetHandler("push", [](const nlohmann::json& l) {
    if (engine::platform::PushMessaging* push = engine::platform::Push())
      push->DeliverEvent(l["push"]);
  });

  auto ads = std::make_unique<engine::platform::LocalAdBackend>(
      rt.scene(), AdBackendSettings(c.ads, o.headless));
  engine::platform::InstallAdMediation(std::move(ads));
  rt.script().SetHandler("ad", [](const nlohmann::json& l) {
    if (auto* local = dynamic_cast<engine::platform::LocalAdBackend*>(engine::platform::Ads()))
      local->ApplyInputLine(l);
  });
  // A full-screen ad takes the pointer: a stroke over the video, or the press on its Close
  // button, must not draw in the level beneath.
  rt.onPointer = [ui = rt.onPointer](const engine::PointerState& p) {
    engine::platform::AdMediation* ads = engine::platform::Ads();
    bool covered = ads && ads->IsShowingAd();
    if (ui) ui(p);
    if (covered || (ads && ads->IsShowingAd())) engine::Input::SetFrameState({});
  };

  // Throwaway runs leave nothing in the data folder.
  if (o.memoryStore) return;
  std::string why;
  analytics::OutboxSettings outbox{.url = c.analyticsUrl,
                                   .maxRecords = c.analyticsMaxRecords,
                                   .maxAgeDays = c.analyticsMaxAgeDays};
  if (!analytics::StartOutbox(rt.scene(), o.dataDir + "/analytics.db", outbox, &why))
    engine::log::Error("Analytics outbox: " + why + "; events go to the trace only");
}

void StopServices() {
  // The push stream ends before the transfer pool and TLS go.
  engine::platform::InstallPush(nullptr);
  engine::platform::InstallRemoteConfig(nullptr);
  analytics::StopOutbox();
  engine::platform::InstallAdMediation(nullptr);
  // No transfer outlives the session (an unsent batch stays in the outbox); the workers end
  // here, while the TLS library they used is still set up.
  engine::WebRequests::Shutdown();
}
// --- end of services ---

}  // namespace

GameSession::GameSession(const ProgramOptions& options) : options_(options) {}

GameSession::~GameSession() {
  // While the scene still stands: the reply may run other completions of this frame loop.
  analytics::FinishSending(kExitReplyWaitSeconds);
  runtime_.reset();
  StopServices();  // after the scene whose objects use them
  engine::PlayerPrefs::Close();
}

bool GameSession::Start(std::string* error, int* exitCode) {
  *exitCode = 2;
  if (!options_.configFile.empty() && !LoadConfig(options_.configFile, config_, error))
    return false;
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec) {
    *error = "cannot create the data directory " + options_.dataDir + ": " + ec.message();
    return false;
  }
  std::filesystem::create_directories(options_.cacheDir, ec);
  ImageCapturing::SetCacheDirectory(options_.cacheDir);
  if (!options_.memoryStore) engine::PlayerPrefs::Open(options_.dataDir + "/prefs.db");
  engine::Random::Seed(options_.seed);

  engine::RuntimeOptions ro;
  ro.headless = options_.headless;
  ro.width = options_.width;
  ro.height = options_.height;
  ro.inputFile = options_.inputFile;
  ro.traceFile = options_.traceFile;
  ro.seconds = options_.seconds;
  ro.frames = options_.frames;
  runtime_ = std::make_unique<engine::Runtime>(ro);
  if (!runtime_->Init(error)) return false;
  WireInput();
  StartServices(*runtime_, config_, options_);

  *exitCode = 1;
  std::string why;
  const nlohmann::json* doc = engine::Resources::LoadJson("Main", &why);
  if (!doc) {
    *error = "cannot load the main scene: " + why;
    return false;
  }
  auto roots = engine::SceneLoader::Build(runtime_->scene(), MainSceneWithOptions(*doc, options_),
                                          "Main.json", nullptr, &why);
  if (roots.empty()) {
    *error = why.empty() ? "the main scene is empty" : why;
    return false;
  }
  for (auto* r : roots) r->persistent = true;
  return true;
}

void GameSession::WireInput() {
  engine::Runtime& rt = *runtime_;
  engine::Scene& scene = rt.scene();
  engine::InputScript& script = rt.script();
  script.SetWorldToScreen([](engine::Vec2 w) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return w;
    engine::Vec3 s = cam->WorldToScreenPoint({w.x, w.y, 0});
    return engine::Vec2{s.x, s.y};
  });
  script.SetNamedStroke([](const std::string& name) {
    std::vector<engine::Vec2> pts;
    GameController* gc = GameController::instance.Get();
    Level* level = gc ? gc->currentLevel.Get() : nullptr;
    if (name != "hint" || !level) return pts;
    for (auto& d : level->listHintDot)
      if (d) pts.push_back(d->transform()->position().xy());
    return pts;
  });
  script.SetHandler("tap", [&scene, &script](const nlohmann::json& l) {
    ListLevel::RevealTapTarget(l["tap"].get<std::string>());  // a list cell scrolls into view
    // A name that matches nothing is a broken script and ends the run; a tap on a button that
    // is there but covered or switched off is a tap a player could make, written as an error
    // line and played on.
    engine::UISystem& ui = engine::UISystem::Of(scene);
    const std::string name = l["tap"].get<std::string>();
    bool known = ui.FindByPath(name) != nullptr;
    if (!ui.Tap(name) && !known) script.Fail();
  });
  rt.onPointer = [&scene](const engine::PointerState& p) {
    engine::UISystem::Of(scene).ProcessPointer(p);
  };
  rt.onKey = [&scene](const std::string& key) { DesktopKeys::OnKey(scene, key); };
  rt.onWheel = [&scene](float notches) { DesktopKeys::OnWheel(scene, notches); };
  rt.snapshotFields = [this](nlohmann::ordered_json& r) { FillSnapshot(r); };
}

void GameSession::FillSnapshot(nlohmann::ordered_json& r) const {
  engine::Scene& scene = runtime_->scene();
  UIController* ui = UIController::instance.Get();
  GameController* gc = GameController::instance.Get();
  Level* level = gc ? gc->currentLevel.Get() : nullptr;
  r["state"] = ui && ui->currentState == UIController::State::Play ? "Play" : "None";
  r["currentLevelID"] = gc ? gc->currentLevelID : 0;
  r["level"] = gc ? gc->loadedLevelNumber : 0;
  nlohmann::ordered_json screens = nlohmann::ordered_json::array();
  nlohmann::ordered_json texts = nlohmann::ordered_json::object();
  for (const char* name : kScreens) {
    engine::GameObject* s = scene.Find(name);
    if (!s || !s->activeInHierarchy()) continue;
    screens.push_back(name);
    for (auto& [path, text] : engine::UISystem::Of(scene).VisibleTexts(*s)) texts[path] = text;
  }
  r["screens"] = std::move(screens);
  r["texts"] = std::move(texts);
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (auto& [key, value] : engine::PlayerPrefs::Keys()) {
    if (IsSecretPref(key))
      prefs[key] = "(hidden)";
    else if (std::holds_alternative<int>(value))
      prefs[key] = std::get<int>(value);
    else
      prefs[key] = std::get<std::string>(value);
  }
  r["prefs"] = std::move(prefs);
  r["levelFlags"] = {{"isPlay", level && level->isPlay},
                     {"isCheckLoseWin", level && level->isCheckLoseWin},
                     {"isCheckShow", level && level->isCheckShow},
                     {"dist", level ? level->dist : 0.f}};
}

nlohmann::json MainSceneWithOptions(const nlohmann::json& doc, const ProgramOptions& o) {
  nlohmann::json patched = doc;
  std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& obj) {
    // Anything malformed is left as it is, for the loader to report.
    if (!obj.is_object()) return;
    if (obj.contains("components") && obj["components"].is_array())
      for (auto& c : obj["components"])
        if (c.is_object() && c.contains("type") && c["type"] == "GameController" && o.unlockAll)
          c["unlockAllLevel"] = true;
    if (obj.contains("children") && obj["children"].is_array())
      for (auto& ch : obj["children"]) visit(ch);
  };
  if (patched.is_object() && patched.contains("objects") && patched["objects"].is_array())
    for (auto& obj : patched["objects"]) visit(obj);
  return patched;
}

int RunPlay(const ProgramOptions& options) {
  // Closed after the session, so its shutdown lines are in the file too.
  struct LogFile {
    ~LogFile() { engine::log::CloseFile(); }
  } logFile;
  if (!options.headless) {
    std::string why;
    std::string file = options.cacheDir + "/zentrovo.log";
    if (!engine::log::OpenFile(file, &why))
      engine::log::Error("cannot write the log file " + file + ": " + why);
  }
  bool scriptFailed = false;
  {
    GameSession session(options);
    std::string error;
    int code = 0;
    if (!session.Start(&error, &code)) {
      std::cerr << "zentrovo: " << error << "\n";
      return code;
    }
    session.runtime().Run();
    // The input line that could not apply has written its error line.
    scriptFailed = session.runtime().script().failed();
  }
  // A trace that could not be written in full is a failed run (the reason is on stderr).
  engine::trace::Close();
  if (scriptFailed) return 2;
  return engine::trace::Failed() ? 1 : 0;
}

}  // namespace app
