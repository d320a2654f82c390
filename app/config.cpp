/*
 * Reads the JSON deployment settings into a Config. ParseConfig builds two tables that map each
 * allowed key to a function which checks the value and stores it, and ReadObject walks the JSON
 * object through such a table. The nested "ads" object goes through ReadObject again with its own
 * table. Everything is stored in a local Config that starts from the defaults, so omitted keys
 * keep them and the caller's Config changes only when the whole text is accepted.
 */
#include "app/config.h"

#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/file_read.h"

namespace app {

namespace {
using nlohmann::json;

// The returned function holds a reference to the field, so it must not outlive the Config it
// fills. An empty string is accepted and replaces the default.
std::function<bool(const json&)> Into(std::string& field) {
  return [&field](const json& v) {
    if (!v.is_string()) return false;
    field = v.get<std::string>();
    return true;
  };
}

/// A secret sent in a request header: printable ASCII, no line break (which would forge
/// other headers); credentials are "user:password".
std::function<bool(const json&)> Secret(std::string& field, bool credentials) {
  return [&field, credentials](const json& v) {
    if (!v.is_string()) return false;
    std::string s = v.get<std::string>();
    for (unsigned char ch : s)
      if (ch < 32 || ch > 126 || (!credentials && ch == ' ')) return false;
    // An empty value means no credentials and needs no colon. "user:pass word" is accepted, since
    // only an access token may not contain spaces.
    if (credentials && !s.empty() && s.find(':') == std::string::npos) return false;
    field = s;
    return true;
  };
}

/// A number within [lo, hi]; the time and count settings feed int conversions and timers.
template <class T>
std::function<bool(const json&)> Into(T& field, double lo, double hi) {
  return [&field, lo, hi](const json& v) {
    // An integer field refuses 3.0 as well as 3.5, because the JSON parser keeps both as floating
    // point.
    if (!v.is_number() || (std::is_integral_v<T> && !v.is_number_integer())) return false;
    double d = v.get<double>();
    // The range is tested before the cast, since converting a double that does not fit the target
    // type is undefined.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    field = static_cast<T>(d);
    return true;
  };
}

bool ReadObject(const json& obj,
                const std::map<std::string, std::function<bool(const json&)>>& keys,
                const std::string& prefix, std::string* error) {
  // Stops at the first bad key, when earlier ones may already be stored; ParseConfig copes by
  // discarding its local Config. The prefix makes a nested key readable, as in "ads.fill".
  for (auto& [k, v] : obj.items()) {
    auto it = keys.find(k);
    if (it == keys.end()) {
      if (error) *error = "unknown key \"" + prefix + k + "\"";
      return false;
    }
    if (!it->second(v)) {
      if (error) *error = "wrong type or value out of range for \"" + prefix + k + "\"";
      return false;
    }
  }
  return true;
}
}  // namespace

bool LoadConfig(const std::string& path, Config& out, std::string* error) {
  std::string text, why;
  if (!engine::platform::ReadFileCapped(path, engine::platform::kMaxFileBytes, false, &text,
                                        &why)) {
    if (error) *error = "cannot read the config file " + path + " (" + why + ")";
    return false;
  }
  return ParseConfig(text, path, out, error);
}

bool ParseConfig(const std::string& text, const std::string& path, Config& out,
                 std::string* error) {
  json j;
  std::string why;
  if (!engine::platform::ParseJsonCapped(text, false, engine::platform::kMaxJsonDepth, &j, &why) ||
      !j.is_object()) {
    if (error) *error = "the config file " + path + " is not a JSON object";
    return false;
  }
  Config c;
  std::string adsWhy;
  std::map<std::string, std::function<bool(const json&)>> adKeys = {
      {"fill",
       [&c](const json& v) {
         // The spelling must match exactly. AdBackendSettings treats any other text as "always",
         // so a misspelt "never" would otherwise turn ads on.
         if (!v.is_string() || (v != "always" && v != "never" && v != "fail-first")) return false;
         c.ads.fill = v.get<std::string>();
         return true;
       }},
      {"failFirstLoads", Into(c.ads.failFirstLoads, 0, 1000)},
      {"loadSeconds", Into(c.ads.loadSeconds, 0, 3600)},
      {"videoSeconds", Into(c.ads.videoSeconds, 0, 3600)},
      {"revenue", Into(c.ads.revenue, 0, 1e6)}};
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
      {"pushAccessToken", Secret(c.pushAccessToken, false)},
      {"pushCredentials", Secret(c.pushCredentials, true)},
      {"remoteConfigUrl", Into(c.remoteConfigUrl)},
      {"crossAdsMaxBytes", Into(c.crossAdsMaxBytes, 0, 1e12)},
      {"analyticsUrl", Into(c.analyticsUrl)},
      {"analyticsMaxRecords",
       [&c](const json& v) {
         if (!v.is_number_integer() || v.get<long long>() < 1) return false;
         c.analyticsMaxRecords = v.get<long long>();
         return true;
       }},
      {"analyticsMaxAgeDays",
       [&c](const json& v) {
         // Fractions are allowed, so 0.5 keeps records for half a day; 0 is refused.
         if (!v.is_number() || !(v.get<double>() > 0)) return false;
         c.analyticsMaxAgeDays = v.get<double>();
         return true;
       }},
      {"ads",
       [&](const json& v) { return v.is_object() && ReadObject(v, adKeys, "ads.", &adsWhy); }}};
  if (!ReadObject(j, keys, "", &why)) {
    // When a key inside "ads" fails, the outer reason only blames "ads", so the inner one, which
    // names the key, is preferred. It stays empty when "ads" is not an object, and the outer
    // reason is used.
    if (error) *error = path + ": " + (adsWhy.empty() ? why : adsWhy);
    return false;
  }
  out = c;
  return true;
}

}  // namespace app
