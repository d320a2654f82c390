/*
 * Keeps three layers of text values: defaults, the active set that reads prefer, and a fetched set
 * that stays invisible until activation. A fetch sends the active ETag and fills only the fetched
 * set; ActivateAsync then copies it over the active one and writes it to PlayerPrefs, from which
 * the constructor of a later run restores it. A completion reaches the client through a weak
 * handle, so destroying the client during a request is allowed, but its callback then never runs.
 */
#include "engine/platform/remote_config.h"

#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/net/web_requests.h"
#include "engine/prefs/player_prefs.h"

namespace engine::platform {
namespace {

/// Retry-After in seconds or as an HTTP date; the default when absent or unreadable.
std::chrono::system_clock::time_point ThrottleEnd(const WebResponse& r) {
  auto now = std::chrono::system_clock::now();
  auto it = r.headers.find("retry-after");
  if (it != r.headers.end()) {
    char* end = nullptr;
    long seconds = std::strtol(it->second.c_str(), &end, 10);
    // The whole header must be a number: "120" ends the wait two minutes from now, while "120s"
    // falls through to the date form, fails there too and gets the default of 60 seconds.
    if (end != it->second.c_str() && *end == '\0' && seconds >= 0)
      return now + std::chrono::seconds(seconds);
    std::tm tm{};
    // The header's date is in GMT, hence timegm, which ignores the local time zone.
    if (strptime(it->second.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm))
      return std::chrono::system_clock::from_time_t(timegm(&tm));
  }
  return now + std::chrono::seconds(RemoteConfig::kDefaultThrottleSeconds);
}

std::unique_ptr<RemoteConfig> g_remote;

}  // namespace

RemoteConfig* Remote() { return g_remote.get(); }
// Replacing a client destroys the old one, so pointers from an earlier Remote() call dangle
// afterwards.
void InstallRemoteConfig(std::unique_ptr<RemoteConfig> client) { g_remote = std::move(client); }

std::string FormatUtc(std::chrono::system_clock::time_point when) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

RemoteConfig::RemoteConfig(Settings settings)
    : settings_(std::move(settings)), alive_(std::make_shared<RemoteConfig*>(this)) {
  // Values from an earlier run; a damaged copy is dropped with its ETag, so the next fetch
  // asks for the whole document.
  if (ParseValues(PlayerPrefs::GetString(kValuesKey, "{}"), active_))
    activeETag_ = PlayerPrefs::GetString(kETagKey, "");
  else
    active_.clear();
}

void RemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults,
                                    std::function<void()> done) {
  defaults_ = std::move(defaults);
  if (done) done();
}

bool RemoteConfig::ParseValues(const std::string& body,
                               std::map<std::string, std::string>& values) {
  // With exceptions turned off, malformed text comes back as a discarded value instead of a throw.
  nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  std::map<std::string, std::string> parsed;
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) return false;
    parsed[key] = value.get<std::string>();
  }
  // Assigned only after every member has passed, so {"a":"1","b":2} returns false and leaves the
  // caller's map untouched.
  values = std::move(parsed);
  return true;
}

void RemoteConfig::FetchAsync(double maxCacheAgeSeconds,
                              std::function<void(const TaskResult&)> done) {
  // Captures a bare this, so the asynchronous completion may call it only after locking the weak
  // handle.
  auto finish = [this, done](FetchStatus status, FetchFailureReason reason, TaskResult result) {
    info_.lastFetchStatus = status;
    info_.lastFetchFailureReason = reason;
    if (done) done(result);
  };
  auto age = std::chrono::steady_clock::now() - lastFetch_;
  // Until a fetch has succeeded, hasFetched_ is false and the server is asked whatever the allowed
  // age.
  if (hasFetched_ && maxCacheAgeSeconds > 0 &&
      age < std::chrono::duration<double>(maxCacheAgeSeconds)) {
    finish(FetchStatus::Success, FetchFailureReason::None, TaskResult::Completed());
    return;
  }
  if (settings_.url.empty()) {
    finish(FetchStatus::Failure, FetchFailureReason::Error,
           TaskResult::Faulted({{"no remote configuration address is set", "", {}}}));
    return;
  }
  WebRequest request = WebRequest::Get(settings_.url);
  request.timeout = settings_.timeout;
  // Neither partial limit may outlast the whole request: with a timeout of 15 seconds, a longer
  // connect or stall limit is cut to 15.
  request.connectTimeout = std::min(request.connectTimeout, settings_.timeout);
  request.stallTime = std::min(request.stallTime, settings_.timeout);
  request.maxBytes = settings_.maxBytes;
  request.headers.push_back("Accept: application/json");
  if (!activeETag_.empty()) request.headers.push_back("If-None-Match: " + activeETag_);
  info_.lastFetchStatus = FetchStatus::Pending;
  std::weak_ptr<RemoteConfig*> alive = alive_;
  WebRequests::Send(request, [alive, finish](const WebResponse& r) {
    auto self = alive.lock();
    if (!self) return;
    RemoteConfig& rc = **self;
    rc.lastFetch_ = std::chrono::steady_clock::now();
    // A 304 carries no body, so the active values stand in as the fetched ones, and a following
    // ActivateAsync keeps them.
    if (r.status == 304 && !r.networkError) {
      rc.fetched_ = rc.active_;
      rc.fetchedETag_ = rc.activeETag_;
      rc.hasFetched_ = true;
      finish(FetchStatus::Success, FetchFailureReason::None, TaskResult::Completed());
    } else if (r.ok) {
      std::map<std::string, std::string> values;
      if (!ParseValues(r.body, values)) {
        finish(FetchStatus::Failure, FetchFailureReason::Invalid,
               TaskResult::Faulted({{"the configuration is not an object of texts", "", {}}}));
        return;
      }
      rc.fetched_ = std::move(values);
      auto etag = r.headers.find("etag");
      // Without an ETag in the response the old one must not survive, or it would name values it
      // did not come with.
      rc.fetchedETag_ = etag == r.headers.end() ? "" : etag->second;
      rc.hasFetched_ = true;
      finish(FetchStatus::Success, FetchFailureReason::None, TaskResult::Completed());
    } else if (r.status == 429 && !r.networkError) {
      rc.info_.throttledEndTime = ThrottleEnd(r);
      finish(FetchStatus::Failure, FetchFailureReason::Throttled,
             TaskResult::Faulted({{"the server asks to wait", "Throttled", {}}}));
    } else {
      finish(FetchStatus::Failure, FetchFailureReason::Error,
             TaskResult::Faulted({{r.error, "", {}}}));
    }
  });
}

void RemoteConfig::ActivateAsync() {
  // Without this return, activating before any successful fetch would replace the values restored
  // from the earlier run with an empty set.
  if (!hasFetched_) return;
  active_ = fetched_;
  activeETag_ = fetchedETag_;
  nlohmann::json j = nlohmann::json::object();
  for (auto& [key, value] : active_) j[key] = value;
  // The ETag only with the values it names: a store that kept one of the two asks afresh.
  PlayerPrefs::DeleteKey(kETagKey);
  // If a persistent store refuses the values, no ETag is written, so the next run cannot receive a
  // 304 for values it lacks.
  bool kept = PlayerPrefs::SetString(kValuesKey, j.dump()) || !PlayerPrefs::persistent();
  if (kept && !activeETag_.empty()) PlayerPrefs::SetString(kETagKey, activeETag_);
}

std::vector<std::string> RemoteConfig::Keys() const {
  // The map merges keys present in both sets and yields them sorted.
  std::map<std::string, bool> all;
  for (auto& [key, value] : defaults_) all[key] = true;
  for (auto& [key, value] : active_) all[key] = true;
  std::vector<std::string> out;
  for (auto& [key, unused] : all) out.push_back(key);
  return out;
}

std::string RemoteConfig::GetString(const std::string& key) const {
  // An active value wins even when it is empty; the default serves only keys missing from the
  // active set.
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

}  // namespace engine::platform
