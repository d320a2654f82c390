/*
 * Holds one process-wide reachability value, which starts as the local network and can be set
 * directly or by name through an input line.
 */
#include "engine/net/reachability.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace engine {
namespace {

// Read by service callbacks on other threads too.
std::atomic<Reachability> gReachability{Reachability::ViaLocalArea};

}  // namespace

Reachability InternetReachability() { return gReachability.load(); }

void SetInternetReachability(Reachability reachability) { gReachability = reachability; }

std::optional<Reachability> ReachabilityFromName(std::string_view name) {
  if (name == "none") return Reachability::NotReachable;
  if (name == "carrier") return Reachability::ViaCarrier;
  if (name == "local") return Reachability::ViaLocalArea;
  return std::nullopt;
}

void ApplyReachabilityLine(const nlohmann::json& line) {
  auto it = line.find("reachability");
  std::optional<Reachability> r;
  // The type is checked first because get would throw on a number or null. A missing, non-string
  // or unknown value leaves the current setting and logs an error.
  if (it != line.end() && it->is_string()) r = ReachabilityFromName(it->get<std::string>());
  if (r)
    SetInternetReachability(*r);
  else
    log::Error("unknown reachability in input line " + line.dump());
}

}  // namespace engine
