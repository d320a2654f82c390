#include "app/config.h"

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace app {

namespace {
using nlohmann::json;

template <class T>
std::function<bool(const json&)> Into(T& field) {
  return [&field](const json& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) return false;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>) {
      if (!v.is_number_integer()) return false;
    } else {
      if (!v.is_number()) return false;
    }
    field = v.get<T>();
    return true;
  };
}

bool ReadObject(const json& obj,
                const std::map<std::string, std::function<bool(const json&)>>& keys,
                const std::string& prefix, std::string* error) {
  for (auto& [k, v] : obj.items()) {
    auto it = keys.find(k);
    if (it == keys.end()) {
      if (error) *error = "unknown key \"" + prefix + k + "\"";
      return false;
    }
    if (!it->second(v)) {
      if (error) *error = "wrong type for \"" + prefix + k + "\"";
      return false;
    }
  }
  return true;
}
}  // namespace

bool LoadConfig(const std::string& path, Config& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the config file " + path;
    return false;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = "the config file " + path + " is not a JSON object";
    return false;
  }
  Config c;
  std::string why, adsWhy;
  std::map<std::string, std::function<bool(const json&)>> adKeys = {
      {"fill",
       [&c](const json& v) {
         if (!v.is_string() || (v != "always" && v != "never" && v != "fail-first")) return false;
         c.ads.fill = v.get<std::string>();
         return true;
       }},
      {"failFirstLoads", Into(c.ads.failFirstLoads)},
      {"loadSeconds", Into(c.ads.loadSeconds)},
      {"videoSeconds", Into(c.ads.videoSeconds)},
      {"revenue", Into(c.ads.revenue)}};
  std::map<std::string, std::function<bool(const json&)>> keys = {
      {"storeUrl", Into(c.storeUrl)},
      {"instagramUrl", Into(c.instagramUrl)},
      {"facebookUrl", Into(c.facebookUrl)},
      {"youtubeUrl", Into(c.youtubeUrl)},
      {"twitterUrl", Into(c.twitterUrl)},
      {"websiteUrl", Into(c.websiteUrl)},
      {"adUnitId", Into(c.adUnitId)},
      {"adSdkKey", Into(c.adSdkKey)},
      {"adPlatform", Into(c.adPlatform)},
      {"pushTopic", Into(c.pushTopic)},
      {"pushServer", Into(c.pushServer)},
      {"remoteConfigUrl", Into(c.remoteConfigUrl)},
      {"crossAdsMaxBytes", Into(c.crossAdsMaxBytes)},
      {"analyticsUrl", Into(c.analyticsUrl)},
      {"ads",
       [&](const json& v) { return v.is_object() && ReadObject(v, adKeys, "ads.", &adsWhy); }}};
  if (!ReadObject(j, keys, "", &why)) {
    if (error) *error = path + ": " + (adsWhy.empty() ? why : adsWhy);
    return false;
  }
  out = c;
  return true;
}

}  // namespace app
