// Every stored fuzz input, the seeds and each crash a fuzzer once found, replayed through
// its target: under the sanitizer build this is the regression test of all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/targets.h"
#include "services/ads_infor.h"

namespace fuzz_corpus_test {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryStoredInputRunsThroughItsTarget) {
  fs::path corpus = fs::path(ZENTROVO_SOURCE_DIR) / "fuzz" / "corpus";
  ASSERT_TRUE(fs::is_directory(corpus));
  for (auto& folder : fs::directory_iterator(corpus)) {
    fuzz::Target target = fuzz::ByName(folder.path().filename().string());
    ASSERT_NE(target, nullptr) << "no target for " << folder.path();
    for (auto& file : fs::directory_iterator(folder)) {
      std::ifstream in(file.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
      SCOPED_TRACE(file.path().string());
      EXPECT_EQ(target(bytes.data(), bytes.size()), 0);
    }
  }
}

}  // namespace fuzz_corpus_test

namespace fuzz_corpus_test {

// Found by the cross-promotion fuzzer: a list entry with a byte that is not UTF-8 aborted
// the game when the record was stored.
TEST(FuzzFindings, ACrossPromotionEntryThatIsNotUtf8IsStoredReplaced) {
  std::vector<AdsInfor> list;
  std::string why;
  ASSERT_TRUE(
      ParseCrossAdsList("1-https://cdn.example/v1.mp4-h\x92tps://store.example/a-Ga", list, &why))
      << why;
  ASSERT_EQ(list.size(), 1u);
  std::optional<AdsInfor> back = AdsInfor::FromJson(list[0].ToJson());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->GameUrl, "h\xEF\xBF\xBDtps://store.example/a");
  EXPECT_EQ(back->videoUrl, list[0].videoUrl);
}

}  // namespace fuzz_corpus_test
