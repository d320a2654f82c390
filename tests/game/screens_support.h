#pragma once
// Reading the screen flow back from a headless run's trace: snapshots (screens, stored keys,
// level), the music that played, and how often a record appeared.
#include <string>
#include <vector>

#include "tests/support/game_run.h"

namespace screens_test {

using testing_support::GameRun;

/// The snapshot record written for `label`; null when there is none.
inline const engine::trace::Record* Snapshot(const GameRun& run, const std::string& label) {
  for (auto& r : run.trace())
    if (r.contains("snapshot") && r["snapshot"] == label) return &r;
  return nullptr;
}

inline std::vector<std::string> Screens(const engine::trace::Record& snap) {
  return snap["screens"].get<std::vector<std::string>>();
}

/// A stored integer key of a snapshot; -1 when it is not stored.
inline int Pref(const engine::trace::Record& snap, const std::string& key) {
  const auto& prefs = snap["prefs"];
  return prefs.contains(key) ? prefs[key].get<int>() : -1;
}

/// The list of the last music track that started at or before game time `t`; "" for none.
inline std::string MusicAt(const GameRun& run, double t) {
  std::string list;
  for (auto& r : run.trace())
    if (r.value("music", "") == "play" && r["t"].get<double>() <= t + 1e-6)
      list = r["list"].get<std::string>();
  return list;
}

/// Records with `key` equal to `value`.
inline int Count(const GameRun& run, const std::string& key, const std::string& value) {
  int n = 0;
  for (auto& r : run.trace())
    if (r.contains(key) && r[key].is_string() && r[key].get<std::string>() == value) ++n;
  return n;
}

/// Error lines of the run, apart from the one that says these runs have no push server.
inline std::vector<std::string> Errors(const GameRun& run) {
  std::vector<std::string> out;
  for (auto& r : run.trace()) {
    if (r.value("log", "") != "error") continue;
    std::string msg = r["msg"].get<std::string>();
    if (msg != "Could not resolve all push service dependencies: UnavailableMissing")
      out.push_back(msg);
  }
  return out;
}

}  // namespace screens_test
