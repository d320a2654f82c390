#pragma once
// Test helper: an empty folder of its own under /tmp, removed with everything in it (also
// what a test made read-only) when it goes.
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <system_error>

namespace engine {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/zentrovo_test_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    std::error_code ignored;  // a test may have removed it
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const char* name) const { return (path / name).string(); }
  /// The names of the entries in the folder.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(path))
      names.insert(e.path().filename().string());
    return names;
  }
  /// Entries in the folder.
  size_t Count() const { return std::distance(std::filesystem::directory_iterator(path), {}); }
};

}  // namespace engine
