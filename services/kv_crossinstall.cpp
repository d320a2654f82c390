/*
 * Keeps a local stock of promotion videos and plays a randomly picked one in the screen slot that
 * asks for it. InitCrossAds queues the list text, ApplyList later downloads what is new, and a
 * finished download stores the record that makes its video eligible. Start builds a single panel
 * and hides it; ShowCrossAds moves it into a slot, picks an entry and schedules Reveal, and
 * HideAds puts it away. showRequest_ links these steps, so that a delayed reveal acts only for the
 * newest request.
 */
#include "services/kv_crossinstall.h"

#include <filesystem>

#include "engine/log/log.h"
#include "engine/math/random.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"
#include "engine/platform/url_opener.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/time/scheduler.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_video_image.h"
#include "services/service_settings.h"

namespace {

constexpr const char* kRenderTexture = "CrossTVVertical";
constexpr const char* kCanvasTemplate = "CanvasTemplate";
constexpr const char* kPanel = "CrossAds";

// rfind with position 0 compares just the start of the text. The comparison is case-sensitive, so
// a scheme in capitals is refused.
bool IsWebAddress(const std::string& url) {
  auto starts = [&url](const char* p) { return url.rfind(p, 0) == 0; };
  return starts("http://") || starts("https://");
}

// Falls back to the working directory when no data path is configured.
std::string DataFolder() {
  const std::string& dir = ServiceSettings::Current().persistentDataPath;
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace

engine::Handle<KVcrossinstall> KVcrossinstall::instance;

void KVcrossinstall::Awake() {
  if (instance && instance.Get() != this) {  // a second copy removes itself
    scene()->Destroy(gameObject());
    return;
  }
  instance = this;
  gameObject()->persistent = true;
}

void KVcrossinstall::Start() {
  RemoveLeftoverDownloads();
  engine::VideoPlayer* player = gameObject()->GetComponent<engine::VideoPlayer>();
  if (!player) player = gameObject()->AddComponent<engine::VideoPlayer>();
  player->isLooping = true;
  videoPlayer = player;

  engine::GameObject* canvas =
      engine::SceneLoader::Instantiate(*scene(), kCanvasTemplate, transform());
  if (!canvas) return;  // the loader wrote why
  engine::GameObject* panel =
      engine::SceneLoader::Instantiate(*scene(), kPanel, canvas->transform());
  CrossAdsPrefab* prefab = panel ? panel->GetComponent<CrossAdsPrefab>() : nullptr;
  // An empty crossAdsPrefab afterwards means that there is no panel; ShowCrossAds, HideAds and
  // IsShownIn test for it.
  if (!prefab) {
    engine::log::Error(std::string("the resource ") + kPanel + " has no CrossAdsPrefab");
    return;
  }
  crossAdsPrefab = prefab;
  engine::log::Info("spawn crossAdsPrefab");

  tv = prefab->tv;
  txtShowName = prefab->txtShowName;
  obcrossinstall = prefab->obcrossinstall;
  if (engine::GameObject* screen = tv.Get()) {
    tvcg = screen->GetComponent<engine::CanvasGroup>();
    if (auto* video = screen->GetComponent<engine::UIVideoImage>()) video->source = player;
    // The screen has the size of the texture the video plays into.
    std::string why;
    // A description that lacks "width" or "height" gives 0 for that side.
    const nlohmann::json* target = engine::Resources::LoadJson(kRenderTexture, &why);
    auto* rect = screen->GetComponent<engine::UIRect>();
    if (target && rect)
      rect->SetSize({target->value("width", 0.f), target->value("height", 0.f)});
    else if (!target)
      engine::log::Error(why);
    screen->transform()->SetLocalScale({0, 0, 0});
  }
  if (tvcg) tvcg->alpha = 0;
  // Comes last because it works through the handles filled above.
  HideAds();
}

void KVcrossinstall::Update() { ExecuteOnMainThread.Drain(); }

// --- the list and the downloads ---

void KVcrossinstall::InitCrossAds(const std::string& value) {
  engine::log::Info("InitCrossAds");
  engine::Handle<KVcrossinstall> self(this);
  // The text is captured by value because it must live until the drain, and the handle covers an
  // object destroyed before then.
  ExecuteOnMainThread.Enqueue([self, value] {
    if (self) self->ApplyList(value);
  });
}

void KVcrossinstall::ApplyList(const std::string& value) {
  // Without this test an empty value would be split into one entry with too few fields and logged
  // as an error.
  if (value.empty()) return;
  std::vector<AdsInfor> parsed;
  std::string why;
  if (!ParseCrossAdsList(value, parsed, &why)) {
    engine::log::Error("cant read Ads list: " + why);
    return;
  }
  // The latest list replaces the one before, so positions always match the stored records.
  listCrossInfo = std::move(parsed);
  // The count is stored at once, while records follow as downloads finish, so ShowCrossAds must
  // expect positions without a record or file. When a list shrinks from 5 entries to 3, records 3
  // and 4 stay stored but lie beyond the count and are not read.
  if (!listCrossInfo.empty()) SetCrossAdsTotal(static_cast<int>(listCrossInfo.size()));
  for (size_t n = 0; n < listCrossInfo.size(); ++n) {
    const AdsInfor& entry = listCrossInfo[n];
    std::optional<AdsInfor> stored = LoadRecord(static_cast<int>(n));
    // Position, ID and file must all agree to skip a download. Two entries that swap places are
    // both fetched again, whereas a new address under the same ID and position is not fetched.
    if (stored && stored->ID == entry.ID && std::filesystem::exists(VideoPath(entry.ID))) continue;
    Download(entry, static_cast<int>(n));
  }
}

void KVcrossinstall::Download(const AdsInfor& entry, int n) {
  if (entry.videoUrl.empty()) return;
  engine::WebRequest request = engine::WebRequest::Get(entry.videoUrl);
  request.maxBytes = ServiceSettings::Current().crossAdsMaxBytes;
  request.timeout = 0;  // a long video on a slow line is fine while data keeps coming
  engine::log::Info("Downloading!" + entry.videoUrl);
  engine::Handle<KVcrossinstall> self(this);
  engine::WebRequests::Download(
      request, VideoPath(entry.ID), [self, entry, n](const engine::WebResponse& response) {
        if (!self) return;
        if (!response.ok) {
          engine::log::Info("download error" + response.error);
          return;
        }
        // Written only after an ok response, so a failed download leaves the earlier record at
        // this position. The key carries the list position, while the file name carries the ID.
        engine::PlayerPrefs::SetString(kRecordKey + std::to_string(n), entry.ToJson());
        engine::PlayerPrefs::Save();
        engine::log::Info("File Saved!");
      });
}

void KVcrossinstall::RemoveLeftoverDownloads() {
  // With an error code, a missing folder ends the loop instead of throwing. A failed remove does
  // not end it, because a successful increment clears the code before the loop tests it. Finished
  // videos such as cache7.mp4 lack the ".part-" marker and stay.
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(DataFolder(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind("cache", 0) == 0 && name.find(".mp4.part-") != std::string::npos)
      std::filesystem::remove(it->path(), ec);
  }
}

// --- showing the panel ---

void KVcrossinstall::ShowCrossAds(engine::UIRect* containter, float delay) {
  if (!containter) return;
  engine::Transform* slot = containter->transform();
  slot->SetParent(slot->parent(), false);  // last among its siblings: drawn on top
  CrossAdsPrefab* prefab = crossAdsPrefab.Get();
  if (!prefab || !tv) return;
  // The panel is reused for every show, so its click needs linking just once.
  if (!linked_) {
    engine::Handle<KVcrossinstall> self(this);
    prefab->OnClickCross = [self] {
      if (self) self->LoadLinkGame();
    };
    linked_ = true;
  }
  engine::Transform* panel = prefab->transform();
  panel->SetParent(slot, true);
  // Reset after the change of parent, because local values are measured from the new slot.
  panel->SetLocalPosition({0, 0, 0});
  panel->SetLocalRotation(0);
  // Returns the screen to the starting point of Reveal's tweens; otherwise a second show would
  // begin at full size.
  tv->transform()->SetLocalScale({0, 0, 0});
  tv->transform()->SetLocalPosition({0, 0, 0});
  if (tvcg) tvcg->alpha = 0;
  // Raised even when no video is found below, so a reveal still pending from an earlier slot is
  // cancelled too.
  ++showRequest_;

  std::vector<AdsInfor> candidates;
  // Reads the stored records and not listCrossInfo, so videos from earlier runs can be shown
  // before this run's list arrives.
  for (int n = 0, total = CrossAdsTotal(); n < total; ++n) {
    std::optional<AdsInfor> record = LoadRecord(n);
    if (record && std::filesystem::exists(VideoPath(record->ID))) candidates.push_back(*record);
  }
  // Without an entry the panel stays off: an invisible panel would still take taps and
  // could answer one with "Connect Internet!" out of nowhere.
  prefab->gameObject()->SetActive(!candidates.empty());
  if (candidates.empty()) return;
  // Kept as a member because Reveal takes the label from it and LoadLinkGame the address, so both
  // match the chosen video.
  input = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
  std::string file = VideoPath(input->ID);
  if (!std::filesystem::exists(file) || !videoPlayer) return;
  videoPlayer->url = file;
  engine::Handle<KVcrossinstall> self(this);
  // If requests 4 and 5 fall within one delay, the counter stands at 5 and the callback that holds
  // 4 does nothing.
  int request = showRequest_;
  engine::TaskUtil::Delay(
      this,
      [self, request] {
        if (self && self->showRequest_ == request) self->Reveal();
      },
      delay);
}

void KVcrossinstall::Reveal() {
  // HideAds switches the second element and the screen off one by one, and ShowCrossAds
  // reactivates only the panel around them, so both are switched on here.
  if (engine::GameObject* second = obcrossinstall.Get()) {
    second->SetActive(true);
    second->transform()->SetLocalScale({1, 1, 1});
  }
  if (engine::GameObject* screen = tv.Get()) {
    screen->SetActive(true);
    auto scale = engine::DoScale(screen->transform(), 1, kRevealTime);
    if (CrossAdsPrefab* prefab = crossAdsPrefab.Get()) scale.SetEase(engine::Ease(prefab->curveIn));
  }
  engine::Handle<engine::CanvasGroup> group = tvcg;
  // If the group is gone, the getter answers 1, the tween's end value, and the setter does
  // nothing.
  engine::DoFloat(
      this, [group] { return group ? group->alpha : 1.f; },
      [group](float a) {
        if (group) group->alpha = a;
      },
      1, kRevealTime)
      .SetEase(engine::EaseType::InQuad);
  if (videoPlayer) videoPlayer->Play();
  // Also replaces a "Connect Internet!" left by an earlier tap.
  if (txtShowName) txtShowName->text = input ? input->NameGame : std::string();
}

void KVcrossinstall::HideAds() {
  CrossAdsPrefab* prefab = crossAdsPrefab.Get();
  if (!prefab) return;
  ++showRequest_;  // a reveal still waiting belongs to the request this hide ends
  prefab->gameObject()->SetActive(false);
  if (tv) tv->SetActive(false);
  if (obcrossinstall) obcrossinstall->SetActive(false);
}

// Compares parents, not visibility: a hidden panel still counts as being in its last slot. Without
// a panel the answer is true, and the HideAds call that CrossAdsEvent then makes returns at once.
bool KVcrossinstall::IsShownIn(const engine::UIRect* container) const {
  const CrossAdsPrefab* prefab = crossAdsPrefab.Get();
  if (!prefab) return true;
  return container && prefab->transform()->parent() == container->transform();
}

void KVcrossinstall::LoadLinkGame() {
  if (engine::InternetReachability() == engine::Reachability::NotReachable) {
    if (txtShowName) txtShowName->text = "Connect Internet!";
    return;
  }
  // Empty until some show has found a candidate.
  if (!input) return;
  // The address comes from the remote list: only a web page is opened, never a local file.
  if (!IsWebAddress(input->GameUrl)) {
    engine::log::Error("cant open the game address of Ads " + std::to_string(input->ID));
    return;
  }
  engine::platform::OpenUrl(input->GameUrl);
}

// --- stored state ---

int KVcrossinstall::CrossAdsTotal() { return engine::PlayerPrefs::GetInt(kTotalKey, 0); }
void KVcrossinstall::SetCrossAdsTotal(int total) { engine::PlayerPrefs::SetInt(kTotalKey, total); }

// A missing record is silent, a damaged one is logged, and both come back empty. ApplyList then
// downloads the entry again, and ShowCrossAds passes over it.
std::optional<AdsInfor> KVcrossinstall::LoadRecord(int n) {
  std::string text = engine::PlayerPrefs::GetString(kRecordKey + std::to_string(n), "");
  if (text.empty()) return std::nullopt;
  std::optional<AdsInfor> record = AdsInfor::FromJson(text);
  if (!record) engine::log::Error("cant load Ads infor");
  return record;
}

// ID 7 gives "cache7.mp4" in the data folder. RemoveLeftoverDownloads matches on the same "cache"
// and ".mp4" parts, so the two must change together.
std::string KVcrossinstall::VideoPath(int id) {
  return DataFolder() + "/cache" + std::to_string(id) + ".mp4";
}

ZEN_REGISTER(KVcrossinstall, engine::Component) {}
