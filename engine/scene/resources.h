#pragma once
// Resources by path: "Levels/Level_7" is assets/Levels/Level_7.json. Parsed files are kept
// for the whole process; a file whose size or modification time changed is read again.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Resources {
 public:
  /// The asset folder: the first of $ZENTROVO_ASSETS, ../share/zentrovo beside the program
  /// and the source tree's assets/ that holds the main scene.
  static const std::string& AssetDir();
  /// True when one of those folders holds the assets; else false with an error that names
  /// every folder searched.
  static bool FindAssetDir(std::string* error);
  static void SetAssetDir(const std::string& dir);
  /// Full file path of an asset path relative to the asset folder.
  static std::string FullPath(const std::string& assetPath);
  /// True when `path` names a file inside the asset folder: relative, without ".." parts.
  /// Every path that scene data gives (sprites, fonts, sounds, prefabs) must pass.
  static bool IsAssetPath(const std::string& path, std::string* error);
  /// The parsed JSON of resource `path` (without ".json"); null with a reason on failure.
  /// The document stays valid until UnloadUnused or ClearCache, even when its file changes.
  static const nlohmann::json* LoadJson(const std::string& path, std::string* error);
  static bool Exists(const std::string& path);
  /// Frees the documents whose files changed since they were parsed; the others stay.
  static void UnloadUnused();
  /// Drops every parsed document, so that each file is read again on its next load.
  static void ClearCache();
  /// Changes whenever parsed documents are freed: what points into them must be dropped.
  static unsigned long long Generation();

  /// While one is alive (one scene build), each file is checked for changes only at its
  /// first load; outside, every load checks.
  class LoadPass {
   public:
    LoadPass();
    ~LoadPass();
    LoadPass(const LoadPass&) = delete;
    LoadPass& operator=(const LoadPass&) = delete;
  };
};

}  // namespace engine
