#pragma once
// The analytics service as the game sees it: named events with parameters and user
// properties. Every record goes to the trace and, once an outbox is started, to a durable
// file from which it is sent to the collector. Main thread.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Scene;
}

namespace analytics {

/// A text or a floating-point parameter.
using ParamValue = std::variant<std::string, double>;
using Params = std::vector<std::pair<std::string, ParamValue>>;

void LogEvent(const std::string& name, const Params& params = {});
void SetUserProperty(const std::string& name, const std::string& value);

struct OutboxSettings {
  std::string url;               ///< the collector; none when empty (records are only kept)
  long long maxRecords = 10000;  ///< unsent records kept at most
  double maxAgeDays = 30;        ///< unsent records older than this are dropped
};

/// Keeps every later record in the outbox file at `path` too, and sends the queued records
/// to the collector during the frames of `scene`. False with the reason when the file
/// cannot be used; records then go to the trace only.
bool StartOutbox(engine::Scene& scene, const std::string& path, const OutboxSettings& settings,
                 std::string* error);
/// At exit, before the scene goes: waits at most `maxSeconds` for the reply to a batch on its
/// way, so that a batch the collector accepted is not sent again by the next run.
void FinishSending(double maxSeconds);
/// Stops sending and closes the file; what is not sent yet stays for the next run.
void StopOutbox();

}  // namespace analytics
