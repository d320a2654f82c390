#pragma once
// The analytics service as the game sees it: named events with parameters and user
// properties. Every record goes to the trace.
#include <string>
#include <utility>
#include <vector>

namespace analytics {

using Params = std::vector<std::pair<std::string, std::string>>;

void LogEvent(const std::string& name, const Params& params = {});
void SetUserProperty(const std::string& name, const std::string& value);

}  // namespace analytics
