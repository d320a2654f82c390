#pragma once
// A whole headless run of the game for tests: a fresh data folder, stored keys set before
// start, a scripted input, and the trace kept in memory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "engine/log/trace.h"

namespace testing_support {

class GameRun {
 public:
  GameRun();
  ~GameRun();
  /// Keys stored before the game starts.
  std::map<std::string, int> prefs;
  /// Scripted input lines (JSON objects, one per line).
  std::vector<std::string> input;
  int width = 1080, height = 1920;
  /// Deployment settings (the JSON of a --config file); none when empty.
  std::string config;

  /// Starts the game and runs it for `seconds` of game time; false if it cannot start.
  bool Run(double seconds);
  /// Runs further frames of the same session.
  void RunMore(double seconds);
  app::GameSession& session() { return *session_; }

  const std::vector<engine::trace::Record>& trace() const { return engine::trace::Kept(); }
  /// Game time of the first log line equal to `msg`, or -1.
  double TimeOfLog(const std::string& msg) const;
  /// Game time of the first record with key = value, or -1.
  double TimeOf(const std::string& key, const std::string& value) const;
  bool HasLog(const std::string& msg) const { return TimeOfLog(msg) >= 0; }
  std::string dataDir;

 private:
  std::unique_ptr<app::GameSession> session_;
};

}  // namespace testing_support
