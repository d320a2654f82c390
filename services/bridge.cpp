/*
 * Forwards calls from screens and level code to the advert, analytics, URL and sound services, and
 * skips the advert, cross-promotion and sound calls when their object is absent. Rewards and the
 * load-level event do not run inside the call that causes them: they wait in ExecuteOnMainThread
 * until Update drains it. Awake claims the shared handle for one persistent instance, and
 * instance() fills the same handle by a search if it is asked earlier.
 */
#include "services/bridge.h"

#include <cctype>

#include "audio/sound_manager.h"
#include "engine/log/log.h"
#include "engine/platform/url_opener.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/handler_registry.h"
#include "engine/ui/ui_image.h"
#include "services/action_event.h"
#include "services/analytics.h"
#include "services/kv_crossinstall.h"
#include "services/service_settings.h"
#include "services/show_ads.h"

engine::Handle<Bridge> Bridge::mInstance;

Bridge* Bridge::instance() {
  if (!mInstance) {
    engine::Scene* s = engine::Scene::Current();
    if (s) mInstance = s->FindObjectOfType<Bridge>(true);
  }
  return mInstance.Get();
}

void Bridge::Awake() {
  // instance() may have put this very object into the handle before its Awake ran, hence the
  // comparison with `this`.
  if (mInstance && mInstance.Get() != this) {  // a second facade removes itself
    scene()->Destroy(gameObject());
    return;
  }
  mInstance = this;
  gameObject()->persistent = true;
}

void Bridge::Update() { ExecuteOnMainThread.Drain(); }

// Pads to two digits and never cuts: 7, 42 and 100 give "07", "42" and "100".
std::string Bridge::GetLevelByInt(int lv) { return (lv < 10 ? "0" : "") + std::to_string(lv); }

std::string Bridge::GetStoryLevelString(const std::string& chapter, int lv) {
  std::string label;
  // The unsigned char matters: tolower is undefined for negative values, which a plain char can
  // hold for bytes above 127. Only the space becomes "_"; other punctuation stays.
  for (unsigned char c : chapter) label += c == ' ' ? '_' : static_cast<char>(std::tolower(c));
  return label + "_" + GetLevelByInt(lv);
}

// The reward takes two hops: ShowAds receives a shared event, and the listener on it merely queues
// `e` for a later Update. Without a ShowAds instance the event is dropped and `e` does not run.
void Bridge::ShowReward(std::function<void()> e) {
  auto success = std::make_shared<ActionEvent>();
  // A handle rather than `this`, because the event may be invoked after this object is gone; the
  // reward is then discarded.
  engine::Handle<Bridge> self(this);
  success->AddListener([self, e] {
    if (Bridge* b = self.Get()) b->ExecuteOnMainThread.Enqueue(e);
  });
  if (ShowAds* ads = ShowAds::Instance()) ads->ShowAd(success);
}

void Bridge::ShowRewardForHint(std::function<void()> e, int lv) {
  // Logged at the request, so the line does not prove that a video was shown or the hint earned.
  // The skip variant below works the same way.
  engine::log::Info("Show Reward Hint level " + GetLevelByInt(lv));
  ShowReward(std::move(e));
}

void Bridge::ShowRewardForSkipLevel(std::function<void()> e, int lv) {
  engine::log::Info("Show Reward Skip level " + GetLevelByInt(lv));
  ShowReward(std::move(e));
}

void Bridge::SendEventLoadLevel(int lv) {
  std::string label = GetLevelByInt(lv);
  // The label is captured by value because the task outlives this call. Level 3 sends the event
  // "LevelLoaded_03" and sets the property to "lvl_03" at a later drain, while the log line below
  // is written at once.
  ExecuteOnMainThread.Enqueue([label] {
    analytics::LogEvent("LevelLoaded_" + label);
    analytics::SetUserProperty("LevelLoaded", "lvl_" + label);
  });
  engine::log::Info("Load " + label);
}

// From here to ButtonSkipOffIn the calls write a log line and nothing else; of the level events,
// only SendEventLoadLevel reaches analytics.
void Bridge::SendEventCompleteLevel(int lv) { engine::log::Info("Complete " + GetLevelByInt(lv)); }
void Bridge::SendEventFailLevel(int lv) { engine::log::Info("Fail " + GetLevelByInt(lv)); }
void Bridge::SendEventWatchHintLevel(int lv) {
  engine::log::Info("Watch Hint " + GetLevelByInt(lv));
}

void Bridge::SendEventLoadStoryLevel(const std::string& chapter, int lv) {
  // ("Chapter One", 3) logs "loadlevel_chapter_one_03".
  engine::log::Info("loadlevel_" + GetStoryLevelString(chapter, lv));
}
void Bridge::SendEventCompleteStoryLevel(const std::string& chapter, int lv) {
  engine::log::Info("completelevel_" + GetStoryLevelString(chapter, lv));
}
void Bridge::SendEventWatchHintStoryLevel(const std::string& chapter, int lv) {
  engine::log::Info("hint_" + GetStoryLevelString(chapter, lv));
}

void Bridge::ButtonHintAvailable(int lv) {
  engine::log::Info("ButtonHintAvailable " + GetLevelByInt(lv));
}
void Bridge::ButtonSkipAvailable(int lv) {
  engine::log::Info("ButtonSkipAvailable " + GetLevelByInt(lv));
}
void Bridge::ButtonHintOffIn(int lv) { engine::log::Info("ButtonHintOffIn " + GetLevelByInt(lv)); }
void Bridge::ButtonSkipOffIn(int lv) { engine::log::Info("ButtonSkipOffIn " + GetLevelByInt(lv)); }

// A 1920x1080 reference gives 1920 / 1280 = 1.5, and 1080x1920 gives 1080 / 720 = 1.5. A square
// counts as portrait. A side of zero or less gives 1, which also keeps the division below defined.
float Bridge::CrossAdsScale(engine::Vec2 reference) {
  if (reference.x <= 0 || reference.y <= 0) return 1;
  return reference.x / reference.y > 1 ? reference.x / 1280 : reference.x / 720;
}

void Bridge::ShowCrossAds(engine::UIRect* container, float delayShow) {
  engine::log::Info("ShowCrossAds");
  // Stored before the null test, so a null request also clears the previous container.
  g_container = container;
  if (!container) return;
  auto* scaler = container->gameObject()->GetComponentInParent<engine::CanvasScaler>();
  // A container with no scaler on it or above it is set to scale 1.
  float s = scaler ? CrossAdsScale(scaler->referenceResolution) : 1;
  container->transform()->SetLocalScale({s, s, s});
  // The slot's own picture only marks its place in the layout.
  if (auto* image = container->gameObject()->GetComponent<engine::UIImage>())
    scene()->DestroyImmediate(image);
  if (KVcrossinstall* k = KVcrossinstall::instance.Get()) k->ShowCrossAds(container, delayShow);
}

void Bridge::HideCrossAds() {
  // Hides the panel whichever slot holds it, unlike CrossAdsEvent::HideCrossAds, which first
  // checks for its own container.
  if (KVcrossinstall* k = KVcrossinstall::instance.Get()) k->HideAds();
}

// These links read the settings at the moment of the click, so no address is cached here.
void Bridge::OpenRate() { engine::platform::OpenUrl(ServiceSettings::Current().storeUrl); }
void Bridge::OpenInstagram() { engine::platform::OpenUrl(ServiceSettings::Current().instagramUrl); }
void Bridge::Facebook() { engine::platform::OpenUrl(ServiceSettings::Current().facebookUrl); }
void Bridge::Youtube() { engine::platform::OpenUrl(ServiceSettings::Current().youtubeUrl); }
void Bridge::Twitter() { engine::platform::OpenUrl(ServiceSettings::Current().twitterUrl); }

void Bridge::MoreGame() {
  std::string site = ServiceSettings::Current().websiteUrl;
  // "https://site/" and "https://site" both give one slash before the page.
  while (!site.empty() && site.back() == '/') site.pop_back();
  engine::platform::OpenUrl(site + "/policy");
}

void Bridge::OnAdsOpen() {
  if (SoundManager* s = SoundManager::instance.Get()) s->MuteSoundWhenAdsOpen();
}

void Bridge::OnAdsClose() {
  if (SoundManager* s = SoundManager::instance.Get()) s->PlaySoundWhenAdsClose();
}

// The links and the sound hooks are bound to buttons in scene data.
ZEN_REGISTER(Bridge, engine::Component) {
  // The string, not the method name, is the key of a binding: a method can be renamed freely while
  // its string stays the same.
  engine::RegisterHandler<Bridge>("OpenRate", &Bridge::OpenRate);
  engine::RegisterHandler<Bridge>("OpenInstagram", &Bridge::OpenInstagram);
  engine::RegisterHandler<Bridge>("Facebook", &Bridge::Facebook);
  engine::RegisterHandler<Bridge>("Youtube", &Bridge::Youtube);
  engine::RegisterHandler<Bridge>("Twitter", &Bridge::Twitter);
  engine::RegisterHandler<Bridge>("MoreGame", &Bridge::MoreGame);
  engine::RegisterHandler<Bridge>("OnAdsOpen", &Bridge::OnAdsOpen);
  engine::RegisterHandler<Bridge>("OnAdsClose", &Bridge::OnAdsClose);
  engine::RegisterHandler<Bridge>("HideCrossAds", &Bridge::HideCrossAds);
}
