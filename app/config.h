#pragma once
// Deployment settings from the --config file: addresses, ad unit and keys, push topic, and
// the behaviour of the local ad back-end. Every key is optional; an unknown key is an error.
#include <string>

namespace app {

struct LocalAdSettings {
  std::string fill = "always";  ///< "always", "never" or "fail-first"
  int failFirstLoads = 0;       ///< with "fail-first": loads that fail before one succeeds
  double loadSeconds = 0.5;     ///< load latency
  double videoSeconds = 5;      ///< how long the rewarded video plays
  double revenue = 0.01;        ///< reported revenue of one impression
};

struct Config {
  std::string storeUrl = "https://play.google.com/store/apps/details?id=com.zentrovo.drawline";
  std::string instagramUrl = "https://www.instagram.com/zentrovo";
  std::string facebookUrl = "https://www.facebook.com/zentrovo";
  std::string youtubeUrl = "https://www.youtube.com/@zentrovo/videos";
  std::string twitterUrl = "https://twitter.com/zentrovo";
  std::string websiteUrl = "https://zentrovo.example";
  std::string adUnitId = "rewarded-main";
  std::string adSdkKey;
  std::string adPlatform = "LocalMediation";  ///< vendor name sent as "ad_platform"
  std::string pushTopic = "zentrovo-news";
  std::string pushServer;  ///< base address of the push server; empty: no push messages
  /// A protected topic's access token (a secret: never logged or shown); empty: none.
  std::string pushAccessToken;
  /// Or "user:password" for the push server (a secret too); empty: none.
  std::string pushCredentials;
  std::string remoteConfigUrl;
  long long crossAdsMaxBytes = 50LL << 20;  ///< a larger promotion video fails to download
  std::string analyticsUrl;
  long long analyticsMaxRecords = 10000;  ///< unsent analytics records kept at most
  double analyticsMaxAgeDays = 30;        ///< unsent analytics records older are dropped
  LocalAdSettings ads;
};

/// Reads `path` into `out`; false with a one-line reason (unreadable, bad JSON, unknown key
/// named, wrong type).
bool LoadConfig(const std::string& path, Config& out, std::string* error);
/// The same from the file's text; `label` names it in the reason.
bool ParseConfig(const std::string& text, const std::string& label, Config& out,
                 std::string* error);

}  // namespace app
