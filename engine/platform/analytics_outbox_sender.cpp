/*
 * Moves records from the outbox to the collector. Update reads the oldest batch, wraps it in one
 * JSON body and posts it; OnReply then removes, drops or keeps that batch and sets the earliest
 * time of the next attempt. sending_ stays true from the post to the reply and holds back further
 * batches. At exit Finish pumps the web requests itself, so that the last reply can still arrive.
 */
#include "engine/platform/analytics_outbox_sender.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/log/log.h"
#include "engine/net/reachability.h"
#include "engine/net/web_requests.h"

namespace engine::platform {

AnalyticsOutboxSender::AnalyticsOutboxSender(AnalyticsOutbox& outbox, Settings settings)
    : outbox_(outbox),
      settings_(std::move(settings)),
      self_(std::make_shared<AnalyticsOutboxSender*>(this)) {}

std::string AnalyticsOutboxSender::RecordKey(const std::string& outboxId, long long id) {
  return outboxId + "-" + std::to_string(id);
}

void AnalyticsOutboxSender::Update(double now) {
  // OnReply gets no time of its own and measures the retry wait from this value.
  lastNow_ = now;
  if (sending_ || now < nextAttempt_ || settings_.url.empty()) return;
  if (InternetReachability() == Reachability::NotReachable) return;
  std::vector<OutboxEntry> batch = outbox_.Oldest(settings_.batchSize);
  if (batch.empty()) return;

  nlohmann::json records = nlohmann::json::array();
  std::vector<long long> ids;
  for (const OutboxEntry& e : batch) {
    // Noted before the parse, so the row of an unreadable record is deleted together with its
    // batch.
    ids.push_back(e.id);
    nlohmann::json record = nlohmann::json::parse(e.record, nullptr, false);
    // Nothing else writes the file; a record that does not read back can never be sent.
    if (!record.is_object()) {
      log::Error("Analytics outbox: record " + std::to_string(e.id) + " is not JSON; dropped");
      continue;
    }
    record["id"] = e.id;
    record["key"] = RecordKey(outbox_.outboxId(), e.id);
    records.push_back(std::move(record));
  }
  nlohmann::json body = {{"outbox", outbox_.outboxId()}, {"records", std::move(records)}};
  sending_ = true;
  // The request holds only a weak reference: once the sender and its self_ are gone, lock() gives
  // null and no dead object is touched.
  std::weak_ptr<AnalyticsOutboxSender*> self = self_;
  WebRequests::Send(WebRequest::Post(settings_.url, body.dump(), "application/json"),
                    [self, ids](const WebResponse& response) {
                      if (auto cell = self.lock()) (*cell)->OnReply(response, ids);
                    });
}

bool AnalyticsOutboxSender::Finish(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  auto end = Clock::now() + std::chrono::duration<double>(maxSeconds);
  while (sending_ && Clock::now() < end) {
    WebRequests::Pump();
    if (sending_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return !sending_;
}

namespace {
/// A client error that no retry can mend. 408 (timeout) and 429 (too many requests) pass.
bool IsPermanentRefusal(const WebResponse& r) {
  return r.httpError && r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
}
}  // namespace

void AnalyticsOutboxSender::OnReply(const WebResponse& response,
                                    const std::vector<long long>& ids) {
  sending_ = false;
  // When the server accepted the batch but the rows could not be removed, this counts as a
  // failure: the batch goes out again after the wait, under the same keys.
  if (response.ok && outbox_.Remove(ids)) {
    failures_ = 0;
    // The next Update may send the following batch at once.
    nextAttempt_ = lastNow_;
    return;
  }
  if (IsPermanentRefusal(response) && outbox_.Remove(ids)) {
    // Sending it again would block every record behind it for good.
    outbox_.CountDropped(OutboxDrop::Refused, static_cast<long long>(ids.size()));
    log::Error("Analytics: " + settings_.url + " refused a batch of " + std::to_string(ids.size()) +
               " records (" + response.error + "); dropped it");
    failures_ = 0;
    nextAttempt_ = lastNow_;
    return;
  }
  // Said once per outage, not on every attempt.
  if (failures_ == 0 && !response.ok)
    log::Error("Analytics: cannot send to " + settings_.url + " (" + response.error +
               "); the records stay queued");
  ++failures_;
  // With the defaults the waits are 5, 10, 20, 40, 80 and 160 seconds, then 300, because 320 is
  // over the cap. The exponent stops at 30 to keep the power bounded in a long outage.
  double wait = settings_.firstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 30));
  nextAttempt_ = lastNow_ + std::min(wait, settings_.maxRetrySeconds);
}

}  // namespace engine::platform
