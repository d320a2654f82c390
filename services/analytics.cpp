/*
 * Builds a JSON record for each event or user property and passes it to Record, which writes it to
 * the trace and, while an outbox is open, to the outbox file as well. StartOutbox opens that file
 * and, given a collector address, starts a repeating task that drives the sender. The shared state
 * is gOutbox, and an empty gOutbox means trace only.
 */
#include "services/analytics.h"

#include <chrono>
#include <memory>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/platform/analytics_outbox.h"
#include "engine/platform/analytics_outbox_sender.h"
#include "engine/time/scheduler.h"

namespace analytics {
namespace {

/// Game seconds between looks at the outbox.
constexpr float kSendCheckSeconds = 1;

// Members are destroyed in reverse order, so the sender goes before the file it was built on.
struct Outbox {
  engine::platform::AnalyticsOutbox file;
  std::unique_ptr<engine::platform::AnalyticsOutboxSender> sender;
  engine::TaskHandle timer;
};
std::unique_ptr<Outbox> gOutbox;

// Monotonic, so a change of the system time does not move it; only differences between readings
// mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// To the trace as it is; to the outbox with the wall-clock time of the record.
void Record(engine::trace::Record record) {
  if (gOutbox) {
    // A copy, which keeps the added "ts" out of the trace record.
    nlohmann::ordered_json stored = record;
    using namespace std::chrono;
    stored["ts"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    gOutbox->file.Add(stored.dump());
  }
  engine::trace::Write(std::move(record));
}

}  // namespace

void LogEvent(const std::string& name, const Params& params) {
  engine::trace::Record r;
  r["analytics"] = "event";
  r["name"] = name;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& param : params) {
    const auto& key = param.first;  // clang 14 cannot capture a structured binding
    // Each parameter becomes a two-element array, such as ["time", 12.5]; the visit keeps texts as
    // JSON strings and doubles as numbers.
    std::visit([&list, &key](const auto& value) { list.push_back({key, value}); }, param.second);
  }
  r["params"] = std::move(list);
  Record(std::move(r));
}

void SetUserProperty(const std::string& name, const std::string& value) {
  engine::trace::Record r;
  r["analytics"] = "user_property";
  r["name"] = name;
  r["value"] = value;
  Record(std::move(r));
}

bool StartOutbox(engine::Scene& scene, const std::string& path, const OutboxSettings& settings,
                 std::string* error) {
  StopOutbox();
  auto outbox = std::make_unique<Outbox>();
  outbox->file.SetLimits({.maxRecords = settings.maxRecords, .maxAgeDays = settings.maxAgeDays});
  if (!outbox->file.Open(path, error)) return false;
  if (!settings.url.empty()) {
    outbox->sender = std::make_unique<engine::platform::AnalyticsOutboxSender>(
        outbox->file, engine::platform::AnalyticsOutboxSender::Settings{settings.url});
    // Points at the heap object itself, so it stays right when `outbox` moves into gOutbox.
    engine::platform::AnalyticsOutboxSender* sender = outbox->sender.get();
    outbox->timer = engine::Scheduler::Of(scene).Repeat(
        nullptr, [sender] { sender->Update(SteadySeconds()); }, 0, kSendCheckSeconds);
  }
  gOutbox = std::move(outbox);
  return true;
}

void FinishSending(double maxSeconds) {
  // Finish is reached only with a batch under way, so an idle exit neither waits nor logs.
  if (gOutbox && gOutbox->sender && gOutbox->sender->sending() &&
      !gOutbox->sender->Finish(maxSeconds))
    engine::log::Info("Analytics: no reply at exit; the batch stays queued");
}

void StopOutbox() {
  if (!gOutbox) return;
  // The task holds a bare pointer to the sender, so it has to stop before the reset frees the
  // sender.
  gOutbox->timer.Stop();
  gOutbox.reset();
}

}  // namespace analytics
