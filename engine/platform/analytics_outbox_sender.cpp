#include "engine/platform/analytics_outbox_sender.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"

namespace engine::platform {

AnalyticsOutboxSender::AnalyticsOutboxSender(AnalyticsOutbox& outbox, Settings settings)
    : outbox_(outbox),
      settings_(std::move(settings)),
      self_(std::make_shared<AnalyticsOutboxSender*>(this)) {}

void AnalyticsOutboxSender::Update(double now) {
  lastNow_ = now;
  if (sending_ || now < nextAttempt_ || settings_.url.empty()) return;
  if (InternetReachability() == Reachability::NotReachable) return;
  std::vector<OutboxEntry> batch = outbox_.Oldest(settings_.batchSize);
  if (batch.empty()) return;

  nlohmann::json records = nlohmann::json::array();
  std::vector<long long> ids;
  for (const OutboxEntry& e : batch) {
    ids.push_back(e.id);
    nlohmann::json record = nlohmann::json::parse(e.record, nullptr, false);
    // Nothing else writes the file; a record that does not read back can never be sent.
    if (!record.is_object()) {
      log::Error("Analytics outbox: record " + std::to_string(e.id) + " is not JSON; dropped");
      continue;
    }
    record["id"] = e.id;
    records.push_back(std::move(record));
  }
  nlohmann::json body = {{"outbox", outbox_.outboxId()}, {"records", std::move(records)}};
  sending_ = true;
  std::weak_ptr<AnalyticsOutboxSender*> self = self_;
  WebRequests::Send(WebRequest::Post(settings_.url, body.dump(), "application/json"),
                    [self, ids](const WebResponse& response) {
                      if (auto cell = self.lock()) (*cell)->OnReply(response, ids);
                    });
}

void AnalyticsOutboxSender::OnReply(const WebResponse& response,
                                    const std::vector<long long>& ids) {
  sending_ = false;
  if (response.ok && outbox_.Remove(ids)) {
    failures_ = 0;
    nextAttempt_ = lastNow_;
    return;
  }
  // Said once per outage, not on every attempt.
  if (failures_ == 0 && !response.ok)
    log::Error("Analytics: cannot send to " + settings_.url + " (" + response.error +
               "); the records stay queued");
  ++failures_;
  double wait = settings_.firstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 30));
  nextAttempt_ = lastNow_ + std::min(wait, settings_.maxRetrySeconds);
}

}  // namespace engine::platform
