#pragma once
// The deployment settings the services read: the outbound addresses, the ad mediation
// identifiers, the remote configuration and push servers and the data folder. The program
// fills them from its config before the main scene is built.
#include <string>

struct ServiceSettings {
  std::string storeUrl;  ///< the app's page in the app store
  std::string instagramUrl;
  std::string facebookUrl;
  std::string youtubeUrl;  ///< the channel's video list
  std::string twitterUrl;
  std::string websiteUrl;  ///< the studio's web site; MoreGame opens its "/policy" page
  std::string adUnitId;    ///< the rewarded ad unit
  std::string adSdkKey;
  std::string adPlatform;          ///< the mediation vendor's name in "ad_impression" events
  std::string remoteConfigUrl;     ///< the remote configuration document; empty: none
  std::string pushServer;          ///< base address of the push server; empty: none
  std::string pushTopic;           ///< the topic the device subscribes to
  std::string persistentDataPath;  ///< the data folder (promotion videos)
  long long crossAdsMaxBytes = 50LL << 20;  ///< a larger promotion video is a failure
  double requestTimeout = 15;               ///< seconds for a configuration request

  /// The settings of this run.
  static ServiceSettings& Current();
};
