#pragma once
// The in-house cross-promotion: reads the promoted games from the "ad_inhouse" list of the
// remote configuration, downloads each game's video into the data folder as cache{ID}.mp4,
// remembers each downloaded entry in the preference store ("adsInfor" + position, count in
// "CROSS_TOTAL"), and shows a random downloaded entry in the panel of the screen that asks.
//
// A video is downloaded to a temporary file that replaces cache{ID}.mp4 only when it is
// complete, so neither a failed download nor a kill during one leaves a short file under
// that name, and the video from an earlier run stays until its replacement is whole.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/video/video_player.h"
#include "services/ads_infor.h"
#include "services/cross_ads_prefab.h"
#include "services/main_thread_queue.h"

class KVcrossinstall : public engine::Component {
  ZEN_COMPONENT(KVcrossinstall)
 public:
  /// Seconds of the screen's scale-in and fade-in.
  static constexpr float kRevealTime = 0.35f;
  static constexpr const char* kTotalKey = "CROSS_TOTAL";
  static constexpr const char* kRecordKey = "adsInfor";

  static engine::Handle<KVcrossinstall> instance;

  engine::Handle<engine::VideoPlayer> videoPlayer;
  engine::Handle<CrossAdsPrefab> crossAdsPrefab;
  engine::Handle<engine::GameObject> tv;
  engine::Handle<engine::CanvasGroup> tvcg;
  engine::Handle<engine::GameObject> obcrossinstall;
  engine::Handle<engine::UIText> txtShowName;
  std::optional<AdsInfor> input;  ///< the entry on show
  std::vector<AdsInfor> listCrossInfo;
  MainThreadQueue ExecuteOnMainThread;

  void Awake() override;
  /// Builds the hidden panel.
  void Start() override;
  void Update() override;

  /// Logs "InitCrossAds" and queues the list step for `value`.
  void InitCrossAds(const std::string& value);
  /// Shows a random downloaded entry in `containter` after `delay` seconds.
  void ShowCrossAds(engine::UIRect* containter, float delay);
  void HideAds();
  /// Whether the panel sits in `container` (shown or not); true before the panel exists.
  bool IsShownIn(const engine::UIRect* container) const;
  /// Opens the shown entry's game page, or says "Connect Internet!" without a network.
  void LoadLinkGame();

  static int CrossAdsTotal();
  static void SetCrossAdsTotal(int total);
  /// The stored record of list position `n`; empty when absent or unreadable (logged).
  static std::optional<AdsInfor> LoadRecord(int n);
  /// The video file of entry `id` in the data folder.
  static std::string VideoPath(int id);

 private:
  void ApplyList(const std::string& value);
  void Download(const AdsInfor& entry, int n);
  void Reveal();
  /// Deletes temporary files of downloads that a killed run left behind.
  static void RemoveLeftoverDownloads();

  bool linked_ = false;  // LoadLinkGame is attached to the panel's click
  int showRequest_ = 0;  // the reveal of an older request does not run
};
