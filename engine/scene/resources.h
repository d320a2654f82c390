#pragma once
// Resources by path: "Levels/Level_7" is assets/Levels/Level_7.json. Parsed files are cached
// until UnloadUnused.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Resources {
 public:
  /// The asset folder (the build's assets/, or $ZENTROVO_ASSETS when set).
  static const std::string& AssetDir();
  static void SetAssetDir(const std::string& dir);
  /// Full file path of an asset path relative to the asset folder.
  static std::string FullPath(const std::string& assetPath);
  /// True when `path` names a file inside the asset folder: relative, without ".." parts.
  /// Every path that scene data gives (sprites, fonts, sounds, prefabs) must pass.
  static bool IsAssetPath(const std::string& path, std::string* error);
  /// The parsed JSON of resource `path` (without ".json"); null with a reason on failure.
  static const nlohmann::json* LoadJson(const std::string& path, std::string* error);
  static bool Exists(const std::string& path);
  /// Drops cached files.
  static void UnloadUnused();
};

}  // namespace engine
