#pragma once
// The remote configuration client: text values fetched with an HTTP GET from one address
// (a JSON object whose members are all texts), with defaults, the outcome of the last fetch,
// and activation. Activated values and the ETag they came with stay in the preference store,
// so the next run starts from them and the server may answer 304 Not Modified.
//
// Outcome of a fetch (docs/remote-config.md):
//   200 with an object of texts   completed, success
//   304                           completed, success (the stored values again)
//   200 with any other body       faulted, failure "invalid"
//   429                           faulted, failure "throttled" until now + Retry-After
//   other status, network, TLS    faulted, failure "error"
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/async_task.h"

namespace engine::platform {

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Invalid, Throttled, Error };

struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  std::chrono::system_clock::time_point throttledEndTime;
};

class RemoteConfig {
 public:
  static constexpr const char* kValuesKey = "RemoteConfigValues";
  static constexpr const char* kETagKey = "RemoteConfigETag";
  /// Seconds of a throttle whose response names no end.
  static constexpr int kDefaultThrottleSeconds = 60;

  struct Settings {
    std::string url;      ///< http or https; empty: every fetch fails
    double timeout = 15;  ///< seconds for the whole request
    long long maxBytes = 1 << 20;
  };

  /// Reads the values activated in an earlier run from the preference store.
  explicit RemoteConfig(Settings settings);

  /// Replaces the defaults; `done` runs at once, on the caller's thread.
  void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
  /// Asks the server unless the last fetch is younger than `maxCacheAgeSeconds` (0: always
  /// ask). `done` runs on the main thread, from WebRequests::Pump.
  void FetchAsync(double maxCacheAgeSeconds, std::function<void(const TaskResult&)> done);
  const FetchInfo& Info() const { return info_; }
  /// Makes the fetched values the active ones and stores them; at once.
  void ActivateAsync();
  /// The keys of the defaults and the active values, sorted.
  std::vector<std::string> Keys() const;
  /// The active value of `key`, else its default, else "".
  std::string GetString(const std::string& key) const;
  /// Whether `body` is a JSON object whose members are all texts; those go to `values`.
  static bool ParseValues(const std::string& body, std::map<std::string, std::string>& values);

 private:
  Settings settings_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::string activeETag_;
  std::map<std::string, std::string> fetched_;
  std::string fetchedETag_;
  bool hasFetched_ = false;
  FetchInfo info_;
  std::chrono::steady_clock::time_point lastFetch_;
  // Completions hold this weakly: a client gone by then is left alone.
  std::shared_ptr<RemoteConfig*> alive_;
};

/// The remote configuration client of the run; null when none is installed.
RemoteConfig* Remote();
void InstallRemoteConfig(std::unique_ptr<RemoteConfig> client);

/// The text form of a throttle end: "2026-12-25 05:00:00 UTC".
std::string FormatUtc(std::chrono::system_clock::time_point when);

}  // namespace engine::platform
