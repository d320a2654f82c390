#pragma once
// Internet reachability as the device reports it. On a desktop or headless run it is what
// the program sets (the scripted input line {"reachability":"none"|"carrier"|"local"}),
// ViaLocalArea until then.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

Reachability InternetReachability();
void SetInternetReachability(Reachability reachability);

/// "none", "carrier" or "local"; empty for anything else.
std::optional<Reachability> ReachabilityFromName(std::string_view name);

/// Applies a scripted input line {"reachability": NAME}; an unknown name writes an error
/// line and changes nothing.
void ApplyReachabilityLine(const nlohmann::json& line);

}  // namespace engine
