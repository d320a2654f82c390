#include "engine/scene/resources.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/platform/file_read.h"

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

bool Resources::IsAssetPath(const std::string& path, std::string* error) {
  bool ok = !path.empty() && path[0] != '/' && path.find('\\') == std::string::npos;
  for (const auto& part : std::filesystem::path(path)) ok &= part != "..";
  if (!ok && error) *error = "\"" + path + "\" is not a path inside the asset folder";
  return ok;
}

bool Resources::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(FullPath(path + ".json"), ec);
}

const nlohmann::json* Resources::LoadJson(const std::string& path, std::string* error) {
  auto it = Cache().find(path);
  if (it != Cache().end()) return &it->second;
  // Resource paths are relative and stay inside the asset folder.
  if (!IsAssetPath(path, nullptr)) {
    if (error) *error = "invalid resource path \"" + path + "\"";
    return nullptr;
  }
  std::string file = FullPath(path + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (error) *error = "missing resource " + path + ".json";
    return nullptr;
  }
  std::string text, why;
  nlohmann::json j;
  if (!platform::ReadFileCapped(file, platform::kMaxFileBytes, true, &text, &why) ||
      !platform::ParseJsonCapped(text, true, platform::kMaxJsonDepth, &j, &why)) {
    if (error) *error = "unreadable resource " + path + ".json (" + why + ")";
    return nullptr;
  }
  return &Cache().emplace(path, std::move(j)).first->second;
}

void Resources::UnloadUnused() { Cache().clear(); }

}  // namespace engine
