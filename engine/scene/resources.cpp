#include "engine/scene/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace engine {
namespace {

std::string& Dir() {
  static std::string dir = [] {
    const char* env = std::getenv("ZENTROVO_ASSETS");
    return std::string(env && *env ? env : ZENTROVO_ASSET_DIR);
  }();
  return dir;
}

std::map<std::string, nlohmann::json>& Cache() {
  static std::map<std::string, nlohmann::json> cache;
  return cache;
}

}  // namespace

const std::string& Resources::AssetDir() { return Dir(); }
void Resources::SetAssetDir(const std::string& dir) {
  Dir() = dir;
  Cache().clear();
}

std::string Resources::FullPath(const std::string& assetPath) { return Dir() + "/" + assetPath; }

bool Resources::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(path + ".json"), ec);
}

const nlohmann::json* Resources::LoadJson(const std::string& path, std::string* error) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return &it->second;
  // Resource paths are relative and stay inside the asset folder.
  if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) {
    if (error) *error = "invalid resource path \"" + path + "\"";
    return nullptr;
  }
  std::string file = FullPath(path + ".json");
  std::ifstream in(file);
  if (!in) {
    if (error) *error = "missing resource " + path + ".json";
    return nullptr;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  if (j.is_discarded()) {
    if (error) *error = "unreadable resource " + path + ".json (not valid JSON)";
    return nullptr;
  }
  return &Cache().emplace(path, std::move(j)).first->second;
}

void Resources::UnloadUnused() { Cache().clear(); }

}  // namespace engine
