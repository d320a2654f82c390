#pragma once
// For tests that load scene files: an asset folder of the test's own (with a Prefabs folder)
// that the resources read from while the test runs, the error lines written while the test
// lives (stderr stays quiet), and a scene to load into.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "tests/engine/error_lines.h"

namespace engine {

class SceneFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zentrovo_scene_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "Prefabs");
    oldDir_ = Resources::AssetDir();
    Resources::SetAssetDir(dir_.string());
  }
  void TearDown() override {
    Resources::SetAssetDir(oldDir_);
    std::filesystem::remove_all(dir_);
  }
  /// Writes the asset `name` (a path below the folder, without ".json") and drops what the
  /// resources had cached, so that the next load reads it.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / (name + ".json")) << text;
    Resources::ClearCache();
  }

  std::filesystem::path dir_;
  std::string oldDir_;
  ErrorLines errorLines_;
  std::vector<std::string>& errors_ = errorLines_.lines;
  Scene scene_;
};

}  // namespace engine
