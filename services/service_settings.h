#pragma once
// The deployment settings the services read: the outbound addresses and the ad mediation
// identifiers. The program fills them from its config before the main scene is built.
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
  std::string adPlatform;  ///< the mediation vendor's name in "ad_impression" events

  /// The settings of this run.
  static ServiceSettings& Current();
};
