#include "services/analytics.h"

#include "engine/log/trace.h"

namespace analytics {

void LogEvent(const std::string& name, const Params& params) {
  engine::trace::Record r;
  r["analytics"] = "event";
  r["name"] = name;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (auto& [k, v] : params) list.push_back({k, v});
  r["params"] = std::move(list);
  engine::trace::Write(std::move(r));
}

void SetUserProperty(const std::string& name, const std::string& value) {
  engine::trace::Record r;
  r["analytics"] = "user_property";
  r["name"] = name;
  r["value"] = value;
  engine::trace::Write(std::move(r));
}

}  // namespace analytics
