#pragma once
// An asset folder for tests: the game's own assets with fixture scenes in place of its
// levels, in use from construction to destruction (also by programs started meanwhile, given
// ZENTROVO_ASSETS=dir()).
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

class FixtureAssets {
 public:
  /// Level number -> scene JSON.
  explicit FixtureAssets(const std::map<int, std::string>& levels);
  ~FixtureAssets();
  FixtureAssets(const FixtureAssets&) = delete;
  FixtureAssets& operator=(const FixtureAssets&) = delete;
  std::string dir() const { return dir_.string(); }

  struct Output {
    int status;
    std::string out;  ///< standard output and error
  };
  /// Runs the zentrovo program on these assets with `args`.
  Output Program(const std::string& args) const;

 private:
  std::string previous_;
  std::filesystem::path dir_;
};

/// A small level: one checkpoint at content x 1.05 and a hint from content x 1 to 2, so that a
/// stroke that comes out scaled about the origin misses the checkpoint. With `scaled`,
/// everything is below a Content node carrying ScaleLevelPlay, as every level scene does.
/// With `checkpoint` false there is none, and every stroke wins. `extra` adds objects (JSON,
/// comma first) to the content.
std::string FixtureLevel(bool scaled, bool checkpoint = true, const std::string& extra = "");

}  // namespace testing_support
