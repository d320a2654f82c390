// Parsed documents are kept for the process: the next load and a level change read nothing
// again, while a file changed on disk (in size or in modification time) is read again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/scene/resources.h"

namespace engine {
namespace resources_cache_test {

namespace fs = std::filesystem;

class ResourcesCache : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zentrovo_resources_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    oldDir_ = Resources::AssetDir();
    Resources::SetAssetDir(dir_.string());
  }
  void TearDown() override {
    Resources::SetAssetDir(oldDir_);
    fs::remove_all(dir_);
  }
  fs::path File(const std::string& name) const { return dir_ / (name + ".json"); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(File(name)) << text;
  }
  /// The "v" field of the document as it loads now; -1 when it does not load.
  int Value(const std::string& name) {
    std::string why;
    const nlohmann::json* doc = Resources::LoadJson(name, &why);
    return doc ? doc->value("v", 0) : -1;
  }

  fs::path dir_;
  std::string oldDir_;
};

TEST_F(ResourcesCache, UnchangedFileIsParsedOnceAcrossUnloads) {
  Write("Doc", R"({"v":1})");
  std::string why;
  const nlohmann::json* first = Resources::LoadJson("Doc", &why);
  ASSERT_NE(first, nullptr) << why;
  Resources::UnloadUnused();  // what a level change does
  EXPECT_EQ(Resources::LoadJson("Doc", &why), first);
  Resources::ClearCache();
  EXPECT_EQ(Value("Doc"), 1);
}

TEST_F(ResourcesCache, ChangedFileIsReadAgain) {
  struct Case {
    const char* what;
    const char* text;
    bool sameSizeOlderTime;  ///< same length as before; only the time tells the change
  };
  const Case cases[] = {
      {"a longer file", R"({"v":22})", false},
      {"the same size, another modification time", R"({"v":3})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Doc", R"({"v":1})");
    Resources::ClearCache();
    ASSERT_EQ(Value("Doc"), 1);
    auto before = fs::last_write_time(File("Doc"));
    Write("Doc", c.text);
    // Coarse file-system clocks can give two quick writes one time; set it apart.
    if (c.sameSizeOlderTime) fs::last_write_time(File("Doc"), before - std::chrono::seconds(5));
    EXPECT_EQ(Value("Doc"), c.sameSizeOlderTime ? 3 : 22);
  }
}

TEST_F(ResourcesCache, ReplacedDocumentStaysValidUntilUnloadAndGoneFileIsMissing) {
  Write("Doc", R"({"v":1})");
  std::string why;
  const nlohmann::json* old = Resources::LoadJson("Doc", &why);
  ASSERT_NE(old, nullptr) << why;
  Write("Doc", R"({"v":20})");
  EXPECT_EQ(Value("Doc"), 20);
  EXPECT_EQ(old->value("v", 0), 1);  // still readable by a load that held it
  Resources::UnloadUnused();

  fs::remove(File("Doc"));
  EXPECT_EQ(Resources::LoadJson("Doc", &why), nullptr);
  EXPECT_NE(why.find("missing resource Doc.json"), std::string::npos) << why;

  // A broken file is an error each time, and the fixed file loads.
  Write("Doc", R"({"v":)");
  EXPECT_EQ(Value("Doc"), -1);
  Write("Doc", R"({"v":5} )");
  EXPECT_EQ(Value("Doc"), 5);
}

}  // namespace resources_cache_test
}  // namespace engine
