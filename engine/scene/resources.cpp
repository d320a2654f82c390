#include "engine/scene/resources.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/platform/file_read.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Every folder of the asset search, in order: the override, the installed layout beside the
/// program (bin/../share/zentrovo), the source tree the program was built from.
std::vector<std::string> Candidates() {
  std::vector<std::string> dirs;
  const char* env = std::getenv("ZENTROVO_ASSETS");
  if (env && *env) dirs.emplace_back(env);
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) dirs.push_back((exe.parent_path().parent_path() / "share" / "zentrovo").string());
  dirs.emplace_back(ZENTROVO_ASSET_DIR);
  return dirs;
}

/// A folder holds the game's assets when its main scene is there.
bool HoldsAssets(const std::string& dir) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(dir) / "Main.json", ec);
}

struct Found {
  std::string dir;
  std::string searched;  ///< the folders looked at, for the error when none holds the assets
};

const Found& Search() {
  static const Found found = [] {
    Found f;
    for (const std::string& dir : Candidates()) {
      if (HoldsAssets(dir)) {
        f.dir = dir;
        break;
      }
      f.searched += (f.searched.empty() ? "" : ", ") + dir;
    }
    return f;
  }();
  return found;
}

std::string& Dir() {
  // With nothing found, the build tree's folder: every load then fails with its path.
  static std::string dir = Search().dir.empty() ? std::string(ZENTROVO_ASSET_DIR) : Search().dir;
  return dir;
}

/// What a file was when it was parsed: a file whose size or modification time differs has
/// changed and is read again.
struct FileStamp {
  long long size = -1;
  long long mtimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

/// The stamp of a regular file; size -1 when it is missing or not a regular file.
FileStamp StampOf(const std::string& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

struct Document {
  std::unique_ptr<const nlohmann::json> json;
  FileStamp stamp;
  unsigned checkedInPass = 0;  ///< the load pass that last compared the stamp, 0 for none
};

/// Inside a load pass each file is compared with its stamp once: a scene that instantiates
/// one prefab many times looks at its file once.
int gPassDepth = 0;
unsigned gPass = 0;
unsigned long long gGeneration = 0;  ///< counts the times parsed documents were freed

/// Parsed documents by resource path, kept for the whole process.
std::unordered_map<std::string, Document>& Cache() {
  static std::unordered_map<std::string, Document> cache;
  return cache;
}

/// Documents replaced because their file changed. A caller may still hold one during the
/// load that replaced it, so they are freed only at the next UnloadUnused.
std::vector<std::unique_ptr<const nlohmann::json>>& Retired() {
  static std::vector<std::unique_ptr<const nlohmann::json>> retired;
  return retired;
}

}  // namespace

const std::string& Resources::AssetDir() { return Dir(); }

bool Resources::FindAssetDir(std::string* error) {
  if (!Search().dir.empty()) return true;
  if (error)
    *error = "cannot find the game's assets (a folder with Main.json); searched " +
             Search().searched + " (set ZENTROVO_ASSETS to the assets folder)";
  return false;
}
void Resources::SetAssetDir(const std::string& dir) {
  Dir() = dir;
  ClearCache();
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
  // A cached path has passed the check below.
  auto it = Cache().find(path);
  if (it != Cache().end() && gPassDepth > 0 && it->second.checkedInPass == gPass)
    return it->second.json.get();
  // Resource paths are relative and stay inside the asset folder.
  if (it == Cache().end() && !IsAssetPath(path, nullptr)) {
    if (error) *error = "invalid resource path \"" + path + "\"";
    return nullptr;
  }
  std::string file = FullPath(path + ".json");
  FileStamp stamp = StampOf(file);
  if (it != Cache().end()) {
    if (stamp.size >= 0 && it->second.stamp == stamp) {
      it->second.checkedInPass = gPassDepth > 0 ? gPass : 0;
      return it->second.json.get();
    }
    Retired().push_back(std::move(it->second.json));
    Cache().erase(it);
  }
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (error) *error = "missing resource " + path + ".json";
    return nullptr;
  }
  std::string text, why;
  auto j = std::make_unique<nlohmann::json>();
  if (!platform::ReadFileCapped(file, platform::kMaxFileBytes, true, &text, &why) ||
      !platform::ParseJsonCapped(text, true, platform::kMaxJsonDepth, j.get(), &why)) {
    if (error) *error = "unreadable resource " + path + ".json (" + why + ")";
    return nullptr;
  }
  const nlohmann::json* doc = j.get();
  Cache().emplace(path, Document{std::move(j), stamp, gPassDepth > 0 ? gPass : 0u});
  return doc;
}

void Resources::UnloadUnused() {
  if (Retired().empty()) return;
  Retired().clear();
  ++gGeneration;
}

unsigned long long Resources::Generation() { return gGeneration; }

Resources::LoadPass::LoadPass() {
  if (gPassDepth++ == 0 && ++gPass == 0) gPass = 1;  // 0 means "not checked"
}

Resources::LoadPass::~LoadPass() { --gPassDepth; }

void Resources::ClearCache() {
  Cache().clear();
  Retired().clear();
  ++gGeneration;
}

}  // namespace engine
