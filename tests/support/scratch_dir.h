#pragma once
// A folder of this test process under the system's temporary folder, made at the first call
// for a prefix and removed with everything in it when the process ends, so that test runs
// leave nothing behind in /tmp.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

inline std::filesystem::path ProcessScratchDir(const std::string& prefix) {
  struct Folders {
    std::vector<std::filesystem::path> made;
    ~Folders() {
      for (auto& d : made) {
        std::error_code ec;
        std::filesystem::remove_all(d, ec);
      }
    }
  };
  static Folders folders;
  auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
  if (std::find(folders.made.begin(), folders.made.end(), dir) == folders.made.end()) {
    std::filesystem::create_directories(dir);
    folders.made.push_back(dir);
  }
  return dir;
}

}  // namespace test_support
