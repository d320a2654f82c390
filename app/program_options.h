#pragma once
// Everything the command line sets, for every form of the program.
#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Autoplay, Render, Prefs, Solution };

struct ProgramOptions {
  Command command = Command::Play;
  bool headless = false;
  int width = 0, height = 0;  ///< 0: the default of the form (window 540x960, headless 1080x1920)
  std::string dataDir, cacheDir, configFile, inputFile, traceFile;
  double seconds = -1;
  long long frames = -1;
  uint32_t seed = 1;
  bool unlockAll = false;
  /// Routine log lines on the terminal too (by default only warnings and errors).
  bool verbose = false;
  /// Keeps the preferences in memory only (throwaway runs: autoplay, render).
  bool memoryStore = false;
  // autoplay
  int firstLevel = 1, lastLevel = 96;
  bool levelsGiven = false;
  bool robust = false;
  bool lazy = false;
  bool difficulty = false;        ///< the lazy probe also measures each level's difficulty
  std::vector<int> knownFailing;  ///< levels the lazy probe reports without counting them
  // render
  int level = 0;
  bool renderAll = false;
  bool hint = false;
  std::string outFile, sceneFile;
  // prefs
  std::vector<std::string> prefsArgs;
  bool force = false;  ///< set: write the raw value without checking the key
  // solution: export --level N (level above), or verify CODE
  bool solutionExport = false;
  std::string solutionCode;
};

/// Parses the command line. Returns -1 to go on, or the exit status to end with (0 after
/// --help, 2 after printing one line about a bad option).
int ParseCommandLine(int argc, char** argv, ProgramOptions& out);

/// The default data and cache directories ($XDG_DATA_HOME/zentrovo, $XDG_CACHE_HOME/zentrovo).
std::string DefaultDataDir();
std::string DefaultCacheDir();

}  // namespace app
