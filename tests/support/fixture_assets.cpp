/*
 * Builds a temporary asset folder from links to the current one plus generated level files, and
 * makes it the engine's process-wide asset folder. The destructor puts back the folder the
 * constructor found, so nested fixtures must end in reverse order. Program hands the same folder
 * to a child process through its environment and collects the output in a file. FixtureLevel
 * returns scene text that fits the constructor's map.
 */
#include "tests/support/fixture_assets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/scene/resources.h"

namespace testing_support {

namespace fs = std::filesystem;

FixtureAssets::FixtureAssets(const std::map<int, std::string>& levels)
    : previous_(engine::Resources::AssetDir()) {
  static int count = 0;
  dir_ = fs::temp_directory_path() /
         ("zentrovo_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
  // A leftover folder of the same name would make create_symlink throw on entries that already
  // exist.
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "Levels");
  // Targets are made absolute because a relative link is resolved from the link's own folder, not
  // from the working directory.
  for (const auto& entry : fs::directory_iterator(previous_))
    if (entry.path().filename() != "Levels")
      fs::create_symlink(fs::absolute(entry.path()), dir_ / entry.path().filename());
  // Each temporary stream closes at the end of its statement, so the scene is on disk before the
  // folder comes into use.
  for (const auto& [n, json] : levels)
    std::ofstream(dir_ / ("Levels/Level_" + std::to_string(n) + ".json")) << json;
  engine::Resources::SetAssetDir(dir_.string());
  engine::Resources::ClearCache();
}

// Deleting the folder comes last, once the engine no longer points at it. remove_all deletes the
// links without following them, and the error_code overload keeps a failed removal from throwing
// out of the destructor.
FixtureAssets::~FixtureAssets() {
  engine::Resources::SetAssetDir(previous_);
  engine::Resources::ClearCache();
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

FixtureAssets::Output FixtureAssets::Program(const std::string& args) const {
  static int n = 0;
  // The output file lies beside the asset folder, not in it, so the program doesn't find it among
  // its assets.
  std::string out =
      (dir_.parent_path() / (dir_.filename().string() + "_out" + std::to_string(++n))).string();
  // The shell splits `args` into words. 2>&1 must follow the redirection to the file, or standard
  // error would not go there.
  std::string cmd =
      "ZENTROVO_ASSETS=" + dir() + " " + ZENTROVO_BINARY + " " + args + " > " + out + " 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(out);
  std::string text(std::istreambuf_iterator<char>(in), {});
  fs::remove(out);
  // system() returns a wait status, not the exit code: on Linux exit(3) gives 768, from which
  // WEXITSTATUS takes 3.
  return {WEXITSTATUS(rc), text};
}

std::string FixtureLevel(bool scaled, bool checkpoint, const std::string& extra) {
  std::string content = R"(
    {"id": "focus", "name": "Focus"},
    {"id": "strokes", "name": "Strokes"},
    {"id": "star", "name": "Star", "position": [1.05, 0], "layer": "Trigger",
     "components": [{"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true},
                    {"type": "LevelTrigger"}]},
    {"prefab": "Prefabs/Tick", "id": "tick"},
    {"id": "hints", "name": "Hints", "active": false, "children": [
      {"prefab": "Prefabs/HintDot", "id": "d1", "position": [1, 0]},
      {"prefab": "Prefabs/HintDot", "id": "d2", "position": [2, 0]}]})" +
                        extra;
  std::string children =
      scaled ? R"({"id": "content", "name": "Content", "components": [{"type": "ScaleLevelPlay"}],
                  "children": [)" +
                   content + "]}"
             : content;
  // Without a checkpoint only listLevelTrigger is empty; the star object and its trigger collider
  // stay in the scene.
  return std::string(R"({"objects": [{"id": "root", "name": "Fixture",
    "components": [{"type": "Level", "offset": "#focus", "tick": "#tick", "lineParent": "#strokes",
                    "listLevelTrigger": [)") +
         (checkpoint ? R"("#star")" : "") +
         R"(], "listHintDot": ["#d1", "#d2"], "Hints": "#hints"}],
    "children": [)" +
         children + "]}]}";
}

}  // namespace testing_support
