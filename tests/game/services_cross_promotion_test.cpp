// The in-house cross-promotion: the list format and the stored record, the downloads against
// a local server (what each fault leaves on disk), the show with its timed reveal, the click,
// and the bad stored record.
#include <gtest/gtest.h>

#include "engine/net/reachability.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "services/ads_infor.h"
#include "services_cross_support.h"

namespace cross_test {
namespace services_cross_promotion_test {

using engine::PlayerPrefs;

TEST(CrossAdsList, FieldsSplitAtEveryDashAndABadEntrySpoilsTheList) {
  // An entry reads ID, video address, game address, name. A fifth part is dropped, so "Big-Name"
  // keeps only "Big"; a dash inside an address would shift the fields in the same way. Spaces
  // around the ID are accepted, but a fraction, a letter or 2147483648, one more than a 32-bit int
  // holds, is not.
  struct Case {
    const char* value;
    bool ok;
    std::vector<AdsInfor> entries;
  } cases[] = {
      {"1-VA-GA-Alpha;2-VB-GB-Beta", true, {{1, "VA", "GA", "Alpha"}, {2, "VB", "GB", "Beta"}}},
      {"3-VC-GC-Big-Name", true, {{3, "VC", "GC", "Big"}}},
      {" 12 -V-G-N", true, {{12, "V", "G", "N"}}},
      {"4-VD-GD", false, {}},
      {"1-VA-GA-Alpha;x-VB-GB-Beta", false, {}},
      {"1.5-VA-GA-Alpha", false, {}},
      {"2147483648-VA-GA-Alpha", false, {}},
      {"1-VA-GA-Alpha;", false, {}},  // the empty entry after the last separator
  };
  for (auto& c : cases) {
    std::vector<AdsInfor> out;
    std::string why;
    EXPECT_EQ(ParseCrossAdsList(c.value, out, &why), c.ok) << c.value;
    // A refused list yields no entries at all, even when its first entry was good, so a caller
    // never gets half a list.
    EXPECT_EQ(out, c.entries) << c.value;
    // The reason is filled in exactly when parsing fails, and stays empty on success.
    EXPECT_EQ(why.empty(), c.ok) << c.value;
  }
}

TEST(CrossAdsRecord, StoredFormIsCompactInFieldOrderAndReadsBack) {
  AdsInfor a(12, "https://cdn.example/v12.mp4", "https://store.example/g12", "Big");
  // The stored order differs from the constructor's: the game address comes before the video
  // address, while the constructor takes the video first.
  EXPECT_EQ(
      a.ToJson(),
      R"({"ID":12,"GameUrl":"https://store.example/g12","videoUrl":"https://cdn.example/v12.mp4","NameGame":"Big"})");
  EXPECT_EQ(AdsInfor::FromJson(a.ToJson()), a);
  // Text that is not JSON, JSON that is not an object, and fields of the wrong type all give an
  // empty optional, so the caller must test the result before using it.
  for (const char* bad : {"not json", "[1,2]", R"({"ID":"12"})", R"({"ID":1,"NameGame":3})"})
    EXPECT_FALSE(AdsInfor::FromJson(bad).has_value()) << bad;
}

/// A server with two clips, a missing one, one cut short, a large one.
class VideoServer : public LocalHttp {
 public:
  VideoServer() {
    auto clip = [](const httplib::Request&, httplib::Response& res) {
      res.set_content(PromoClip(), "video/mp4");
    };
    server().Get("/v1.mp4", clip);
    server().Get("/v2.mp4", clip);
    server().Get("/missing.mp4",
                 [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server().Get("/big.mp4", [](const httplib::Request&, httplib::Response& res) {
      // 64 KiB, twice the 32 KiB limit that the failed-download test sets.
      res.set_content(std::string(64 * 1024, 'x'), "video/mp4");
    });
    // Announces the whole clip and closes after half of it.
    server().Get("/cut.mp4", [](const httplib::Request&, httplib::Response& res) {
      size_t size = PromoClip().size();
      // The provider is called again until the announced size has been sent. The first call, at
      // offset 0, sends half of the clip; the second comes with a larger offset and returns false,
      // which closes the connection early.
      res.set_content_provider(size, "video/mp4",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;
                                 sink.write(PromoClip().data(), PromoClip().size() / 2);
                                 return true;
                               });
    });
    // Started last, so that every route is in place before the first request can arrive.
    Start();
  }
  // Builds the list text that InitCrossAds takes. {1, "v1.mp4"} becomes the ID 1, the server's
  // address of that file, a store address ending in g1 and the name Game1, joined by dashes. File
  // names must not contain a dash, because the parser would split there. The separator goes
  // between entries only, as one at the end would spoil the list.
  std::string List(const std::vector<std::pair<int, std::string>>& entries) {
    std::string value;
    for (auto& [id, file] : entries)
      value += (value.empty() ? "" : ";") + std::to_string(id) + "-" + Url("/" + file) +
               "-https://store.example/g" + std::to_string(id) + "-Game" + std::to_string(id);
    return value;
  }
};

TEST(CrossAdsDownload, ListStoresCountDownloadsEachVideoAndKeepsWhatIsThere) {
  VideoServer server;
  CrossFixture f;
  f.cross->InitCrossAds(server.List({{1, "v1.mp4"}, {2, "v2.mp4"}}));
  EXPECT_EQ(f.LogLines().back(), "InitCrossAds");
  f.UntilNetworkIdle();
  EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2);
  // The address is cut off after "/v", so one search counts the lines of both downloads.
  EXPECT_EQ(f.CountLines("Downloading!" + server.Url("/v")), 2);
  EXPECT_EQ(f.CountLines("File Saved!"), 2) << testing::PrintToString(f.LogLines());
  EXPECT_EQ(f.DataFiles(), (std::vector<std::string>{"cache1.mp4", "cache2.mp4"}));
  EXPECT_TRUE(ReadFile(KVcrossinstall::VideoPath(1)) == PromoClip());
  // Records are keyed by position in the list, counted from 0, while video files are named by ID.
  // The entry with ID 2 is second, so its record is adsInfor1 and its file cache2.mp4.
  EXPECT_EQ(PlayerPrefs::GetString("adsInfor1"),
            AdsInfor(2, server.Url("/v2.mp4"), "https://store.example/g2", "Game2").ToJson());

  // The same list again (a later run): nothing to fetch. The same ids with other addresses
  // and names: still nothing, and the stored records stay as they were.
  std::string stored = PlayerPrefs::GetString("adsInfor0");
  f.cross->InitCrossAds(server.List({{1, "v1.mp4"}, {2, "v2.mp4"}}));
  // The two addresses are swapped and the names changed, but each ID keeps its position. That and
  // the video on disk are enough to skip the download, so a new address under an old ID is not
  // picked up.
  f.cross->InitCrossAds("1-" + server.Url("/v2.mp4") + "-https://other.example-Renamed;2-" +
                        server.Url("/v1.mp4") + "-https://other.example-Renamed");
  f.UntilNetworkIdle();
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(PlayerPrefs::GetString("adsInfor0"), stored);
  EXPECT_TRUE(f.errors.empty());
}

TEST(CrossAdsDownload, AFailedDownloadLeavesTheOldVideoAndRecordAndNoPartialFile) {
  struct Case {
    const char* file;
    const char* error;  // start of the text after "download error"
  } cases[] = {
      {"missing.mp4", "HTTP 404"},
      {"cut.mp4", ""},
      {"big.mp4", "response larger than"},
  };
  VideoServer server;
  for (auto& c : cases) {
    CrossFixture f;
    // Must be below the size of big.mp4 and above that of the clip, since v1.mp4 has to download
    // normally in the same run.
    ServiceSettings::Current().crossAdsMaxBytes = 32 * 1024;
    // An earlier run kept ID 5 at position 0 with its video; the new list moves ID 5 to
    // position 1 (so it must be fetched again) and fails to deliver it.
    std::ofstream(KVcrossinstall::VideoPath(5), std::ios::binary) << "old video";
    AdsInfor old(5, "https://old.example/v5.mp4", "https://store.example/g5", "Old");
    PlayerPrefs::SetString("adsInfor0", old.ToJson());
    PlayerPrefs::SetInt("CROSS_TOTAL", 1);
    // ID 6 takes over position 0 and succeeds, so each case also shows that one failed download
    // does not stop the other.
    f.cross->InitCrossAds(server.List({{6, "v1.mp4"}, {5, c.file}}));
    f.UntilNetworkIdle();
    // For cut.mp4 the expected text is empty, so any wording after "download error" counts; just
    // the number of such lines is fixed.
    EXPECT_EQ(f.CountLines(std::string("download error") + c.error), 1) << c.file;
    EXPECT_EQ(ReadFile(KVcrossinstall::VideoPath(5)), "old video") << c.file;
    // The record of a position is written only once its video has arrived, so the failed entry
    // leaves none.
    EXPECT_EQ(PlayerPrefs::GetString("adsInfor1"), "") << c.file;
    EXPECT_EQ(f.DataFiles(), (std::vector<std::string>{"cache5.mp4", "cache6.mp4"})) << c.file;
    // The total comes from the list and not from the downloads that succeeded. It can therefore
    // count a position without a record, and whoever reads the records has to cope with that.
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 2) << c.file;
  }
}

TEST(CrossAdsDownload, AnUnreadableListStoresNothingAndStartsNoDownload) {
  VideoServer server;
  // Each list begins with a good entry, which must not be stored or fetched either: the whole list
  // is parsed before anything is acted on.
  for (const char* tail : {";4-VD-GD", ";x-VB-GB-Beta"}) {
    CrossFixture f;
    PlayerPrefs::SetInt("CROSS_TOTAL", 3);
    f.cross->InitCrossAds(server.List({{1, "v1.mp4"}}) + tail);
    f.Frames(2);
    EXPECT_EQ(engine::WebRequests::Pending(), 0) << tail;
    // The total of an earlier list survives a refused one.
    EXPECT_EQ(PlayerPrefs::GetInt("CROSS_TOTAL"), 3) << tail;
    EXPECT_FALSE(PlayerPrefs::HasKey("adsInfor0")) << tail;
    EXPECT_EQ(f.errors.size(), 1u) << tail;
  }
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST(CrossAdsDownload, LeftoversOfAKilledDownloadAreRemovedAndNeverShown) {
  VideoServer server;
  CrossFixture setup;
  // What a kill during a download leaves: the record of the previous list and a temporary
  // file, no finished video.
  std::ofstream(setup.data.File("cache1.mp4.part-Ab12Cd"), std::ios::binary) << "half";
  PlayerPrefs::SetString(
      "adsInfor0", AdsInfor(1, server.Url("/v1.mp4"), "https://store.example/g1", "G1").ToJson());
  PlayerPrefs::SetInt("CROSS_TOTAL", 1);
  // A new run over the same folder.
  setup.scene().Destroy(setup.cross->gameObject());
  setup.Frame();
  KVcrossinstall* fresh =
      setup.scene().CreateObject("KVcrossinstall")->AddComponent<KVcrossinstall>();
  // The clean-up belongs to the new object's first frame; no list has been handed to it yet.
  setup.Frame();
  EXPECT_EQ(setup.DataFiles(), std::vector<std::string>{});
  // The record and the total are both there, but without the finished video the entry does not
  // count as showable.
  fresh->ShowCrossAds(setup.slot, 0.5f);
  EXPECT_FALSE(fresh->crossAdsPrefab->gameObject()->activeSelf()) << "nothing to show";
  // The stored record already has ID 1 at position 0, yet the video is fetched: a matching record
  // alone does not skip a download.
  fresh->InitCrossAds(server.List({{1, "v1.mp4"}}));
  setup.UntilNetworkIdle();
  EXPECT_TRUE(ReadFile(KVcrossinstall::VideoPath(1)) == PromoClip());
}

/// Two downloaded entries in the store.
void StoreTwoEntries() {
  for (int id : {1, 2}) {
    // Writes directly what two finished downloads leave behind, so the show tests need no server.
    std::ofstream(KVcrossinstall::VideoPath(id), std::ios::binary) << PromoClip();
    AdsInfor e(id, "https://cdn.example/v" + std::to_string(id),
               "https://store.example/g" + std::to_string(id), "Game" + std::to_string(id));
    // IDs start at 1 and positions at 0, hence the minus one.
    PlayerPrefs::SetString("adsInfor" + std::to_string(id - 1), e.ToJson());
  }
  PlayerPrefs::SetInt("CROSS_TOTAL", 2);
}

TEST(CrossAdsShow, RevealsTheScreenAfterTheDelayGrowingAndFadingIn) {
  CrossFixture f;
  StoreTwoEntries();
  f.Frame();
  double shown = f.Now();
  f.slotEvent->ShowCrossAds();
  EXPECT_EQ(f.LogLines().back(), "ShowCrossAds");
  EXPECT_EQ(f.panel()->transform()->parent(), f.slot->transform());
  EXPECT_TRUE(f.panel()->activeInHierarchy());
  engine::GameObject* tv = f.cross->tv.Get();
  // The panel is on at once, but the screen inside it stays off and the name blank until the delay
  // has passed.
  EXPECT_FALSE(tv->activeSelf());
  EXPECT_EQ(f.cross->txtShowName->text, "");

  // Steps up to the deadline of 0.5 seconds. The small margin absorbs rounding in the summed frame
  // times, so a frame that lands on the deadline is not taken for an early reveal.
  while (f.Now() < shown + 0.5 - 1e-6) {
    f.Frame();
    ASSERT_FALSE(tv->activeSelf() && f.Now() < shown + 0.5 - 1e-6) << "revealed early";
  }
  f.Frame();
  EXPECT_TRUE(tv->activeSelf());
  EXPECT_TRUE(f.cross->obcrossinstall->activeSelf());
  // Right after the reveal the growth and the fade must still be under way; 0.4 seconds later both
  // have to rest at exactly 1.
  EXPECT_LT(tv->transform()->localScale().x, 1.f);
  EXPECT_LT(f.cross->tvcg->alpha, 1.f);
  f.RunFor(0.4);
  EXPECT_FLOAT_EQ(tv->transform()->localScale().x, 1.f);
  EXPECT_FLOAT_EQ(f.cross->tvcg->alpha, 1.f);
  ASSERT_TRUE(f.cross->input.has_value());
  // Either stored entry may have been picked, so the name and the video are compared with the
  // chosen entry and not with fixed values.
  EXPECT_EQ(f.cross->txtShowName->text, f.cross->input->NameGame);
  EXPECT_EQ(f.cross->videoPlayer->url, KVcrossinstall::VideoPath(f.cross->input->ID));
  EXPECT_TRUE(f.cross->videoPlayer->isPlaying());
  // The message after the check is evaluated only when the check fails, so front() is not called
  // on an empty list.
  EXPECT_TRUE(f.errors.empty()) << f.errors.front();
}

TEST(CrossAdsShow, FiveShowsAndOneClickOpenTheGameOnce) {
  CrossFixture f;
  StoreTwoEntries();
  // Each show runs past its reveal. If every show added another click handler, the single tap
  // below would open the game five times.
  for (int i = 0; i < 5; ++i) {
    f.slotEvent->ShowCrossAds();
    f.RunFor(1);
  }
  engine::trace::ClearKept();
  ASSERT_TRUE(engine::UISystem::Of(f.scene()).Tap("CrossAds/Panel"));
  f.Frame();
  auto opened = f.Records("open_url", f.cross->input->GameUrl);
  EXPECT_EQ(opened.size(), 1u);

  engine::SetInternetReachability(engine::Reachability::NotReachable);
  ASSERT_TRUE(engine::UISystem::Of(f.scene()).Tap("CrossAds/Panel"));
  engine::SetInternetReachability(engine::Reachability::ViaLocalArea);
  EXPECT_EQ(f.cross->txtShowName->text, "Connect Internet!");
  // Still the one record from the first tap: without a connection the tap changes the text and
  // opens nothing.
  EXPECT_EQ(f.Records("open_url", f.cross->input->GameUrl).size(), 1u);
}

TEST(CrossAdsShow, AClickOpensOnlyWebAddresses) {
  CrossFixture f;
  std::ofstream(KVcrossinstall::VideoPath(1), std::ios::binary) << PromoClip();
  // The record is put straight into the store, so the address has not passed through InitCrossAds
  // and has to be checked when it is used.
  PlayerPrefs::SetString("adsInfor0", AdsInfor(1, "v", "file:///etc/passwd", "G").ToJson());
  PlayerPrefs::SetInt("CROSS_TOTAL", 1);
  f.slotEvent->ShowCrossAds();
  f.RunFor(1);
  ASSERT_TRUE(engine::UISystem::Of(f.scene()).Tap("CrossAds/Panel"));
  EXPECT_TRUE(f.Records("open_url", "file:///etc/passwd").empty());
  EXPECT_EQ(f.errors.size(), 1u);
}

TEST(CrossAdsShow, ABadStoredRecordIsSkippedWithItsLine) {
  CrossFixture f;
  StoreTwoEntries();
  PlayerPrefs::SetString("adsInfor0", "{not json");
  // Position 0 is bad and position 1 holds ID 2, so each show must end at ID 2. Four shows give
  // four error lines, one each: the bad record stays in the store and is met again every time.
  for (int i = 0; i < 4; ++i) {
    f.slotEvent->ShowCrossAds();
    f.RunFor(0.6);
    ASSERT_TRUE(f.cross->input.has_value());
    EXPECT_EQ(f.cross->input->ID, 2);
  }
  EXPECT_EQ(f.errors.size(), 4u);
  EXPECT_EQ(f.errors.front(), "cant load Ads infor");
}

TEST(CrossAdsShow, HideTurnsThePanelOffAndDropsAWaitingReveal) {
  CrossFixture f;
  StoreTwoEntries();
  f.slotEvent->ShowCrossAds();
  // 0.2 seconds is before the reveal at 0.5. The full second after hiding goes well past it, so a
  // reveal that was still waiting would show up in the checks.
  f.RunFor(0.2);
  f.slotEvent->HideCrossAds();
  f.RunFor(1);
  EXPECT_FALSE(f.panel()->activeSelf());
  EXPECT_FALSE(f.cross->tv->activeSelf());
  EXPECT_FALSE(f.cross->obcrossinstall->activeSelf());
  EXPECT_EQ(f.cross->txtShowName->text, "") << "the reveal of the hidden request ran";
}

TEST(CrossAdsShow, WithoutADownloadedEntryNothingShows) {
  CrossFixture f;
  PlayerPrefs::SetString("adsInfor0", AdsInfor(1, "v", "https://g", "G").ToJson());
  PlayerPrefs::SetInt("CROSS_TOTAL", 1);  // the record, but its video is gone
  f.slotEvent->ShowCrossAds();
  f.RunFor(1);
  EXPECT_FALSE(f.panel()->activeSelf());
  EXPECT_FALSE(f.cross->input.has_value());
}

TEST(CrossAdsBridge, ContainerScaleFollowsTheReferenceResolution) {
  struct Case {
    // The scale matches the shorter side divided by 720: 1080 / 720 = 1.5 and 720 / 720 = 1, the
    // same in portrait and in landscape.
    engine::Vec2 reference;
    float scale;
  } cases[] = {{{720, 1280}, 1}, {{1080, 1920}, 1.5f}, {{1920, 1080}, 1.5f}, {{1280, 720}, 1}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(Bridge::CrossAdsScale(c.reference), c.scale);

  CrossFixture f;
  // Starting from 3 tells setting from multiplying: the result has to be 1.5 and not 4.5.
  f.slot->transform()->SetLocalScale({3, 3, 3});
  f.slot->gameObject()->AddComponent<engine::UIImage>();
  f.slot->gameObject()->GetComponentInParent<engine::CanvasScaler>()->referenceResolution = {1080,
                                                                                             1920};
  f.bridge->ShowCrossAds(f.slot, 0.5f);
  EXPECT_FLOAT_EQ(f.slot->transform()->localScale().x, 1.5f);
  // The container's own image is gone as soon as the call returns, with no frame in between.
  EXPECT_EQ(f.slot->gameObject()->GetComponent<engine::UIImage>(), nullptr);
  EXPECT_EQ(f.bridge->g_container.Get(), f.slot);

  engine::GameObject* loose = f.scene().CreateObject("Loose");
  auto* rect = loose->AddComponent<engine::UIRect>();
  loose->transform()->SetLocalScale({2, 2, 2});
  // Without a canvas scaler the scale falls back to 1, and it is still written, replacing the 2
  // set above.
  f.bridge->ShowCrossAds(rect, 0.5f);  // no scaler above it
  EXPECT_FLOAT_EQ(loose->transform()->localScale().x, 1.f);
}

}  // namespace services_cross_promotion_test
}  // namespace cross_test
