#pragma once
// One run of the game: the data folders and the preference store, the frame loop with the
// main scene, and the links between the scripted input, the trace and the game.
#include <memory>
#include <string>

#include "app/config.h"
#include "app/program_options.h"
#include "engine/app/runtime.h"

namespace app {

class GameSession {
 public:
  explicit GameSession(const ProgramOptions& options);
  ~GameSession();

  /// Opens the store, the config, the renderer and the main scene. False with a one-line
  /// reason; `exitCode` tells 2 (bad input or data file) or 1 (the game cannot start).
  bool Start(std::string* error, int* exitCode);
  engine::Runtime& runtime() { return *runtime_; }
  const Config& config() const { return config_; }

  /// The snapshot fields of the trace (design contract): state, level, screens, texts, prefs.
  void FillSnapshot(nlohmann::ordered_json& record) const;

 private:
  void WireInput();
  ProgramOptions options_;
  Config config_;
  std::unique_ptr<engine::Runtime> runtime_;
};

/// The main scene `doc` with the command line's start options applied to its game controller;
/// a malformed document comes back unchanged, for the loader to report.
nlohmann::json MainSceneWithOptions(const nlohmann::json& doc, const ProgramOptions& o);

/// The `zentrovo` play form: runs until quit, the time or frame limit, or the window closes.
int RunPlay(const ProgramOptions& options);

}  // namespace app
