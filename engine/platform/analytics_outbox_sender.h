#pragma once
// Sends the records of an analytics outbox to the collector in batches, as a JSON POST
//   {"outbox": "<outbox id>", "records": [{"id": 1, "key": "<outbox id>-1", ...record}, ...]}
// and removes a batch only after the server answered 2xx. A record can arrive more than once
// (its batch was accepted but the reply was lost); its "key" is the same every time, so the
// collector keeps one record per key (docs/analytics.md). A batch refused with a permanent
// client error (4xx other than 408 and 429) can never be accepted: it is dropped, logged and
// counted. Any other failure keeps the batch, which is sent again after a wait that doubles
// from `firstRetrySeconds` up to `maxRetrySeconds`. One batch is on its way at a time; the
// transfer runs on the web request workers, so the main thread only reads and removes rows.
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/platform/analytics_outbox.h"

namespace engine::platform {

class AnalyticsOutboxSender {
 public:
  struct Settings {
    std::string url;
    int batchSize = 50;            ///< records per request
    double firstRetrySeconds = 5;  ///< wait after the first failure
    double maxRetrySeconds = 300;  ///< longest wait between attempts
  };

  /// The idempotency key of a record: the same on every attempt, unique across outboxes.
  static std::string RecordKey(const std::string& outboxId, long long id);

  /// `outbox` must outlive the sender.
  AnalyticsOutboxSender(AnalyticsOutbox& outbox, Settings settings);
  /// A reply still on its way when the sender is gone is ignored; its batch is sent again by
  /// the next sender.
  ~AnalyticsOutboxSender() = default;
  AnalyticsOutboxSender(const AnalyticsOutboxSender&) = delete;
  AnalyticsOutboxSender& operator=(const AnalyticsOutboxSender&) = delete;

  /// Sends the oldest batch when none is on its way, the retry wait is over, the internet is
  /// reachable and the outbox holds records. `now`: seconds on any steady clock.
  void Update(double now);
  /// At exit: runs the reply of the batch on its way, waiting at most `maxSeconds` of wall
  /// time for it, so that an accepted batch is removed and not sent again by the next run.
  /// True when no batch is left on its way.
  bool Finish(double maxSeconds);

  bool sending() const { return sending_; }
  /// Failed attempts since the last accepted batch.
  int failures() const { return failures_; }
  /// The earliest `now` of the next attempt.
  double nextAttempt() const { return nextAttempt_; }

 private:
  void OnReply(const WebResponse& response, const std::vector<long long>& ids);

  AnalyticsOutbox& outbox_;
  Settings settings_;
  bool sending_ = false;
  int failures_ = 0;
  double lastNow_ = 0;
  double nextAttempt_ = 0;
  // What a reply reaches while the sender lives.
  std::shared_ptr<AnalyticsOutboxSender*> self_;
};

}  // namespace engine::platform
