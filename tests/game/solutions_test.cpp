// Kept solutions: the one-line code, the stars of a win, the best-of records, and the
// program's export and verify forms with every kind of bad code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/solution.h"
#include "engine/prefs/player_prefs.h"
#include "settings/level_records.h"
#include "tests/support/game_run.h"
#include "tests/support/scratch_dir.h"

namespace solutions_test {

namespace fs = std::filesystem;

// Follows a winning stroke from its text code to the records and on to the command line. The
// sample stroke built here feeds the tests of the code, the records and the refused commands,
// while the last two tests play level 3 with its hint to get a real win. Records live in the
// preference store as a list of stars and code, which LevelRecords reads back best first. The
// command tests start the built program as a separate process and judge it by its status and its
// two output streams.
Solution Sample(int level = 3) {
  Solution s;
  s.level = level;
  s.screenWidth = 1170;
  s.screenHeight = 2532;
  s.loadPhase = 4;
  s.startFrame = 33;
  for (int i = 0; i < 40; ++i) s.points.push_back({300.3f + i * 7.1f, 900.f - 0.37f * i * i});
  return s;
}

TEST(SolutionCode, RoundTripsToExactlyTheSameStroke) {
  const Solution s = Sample();
  const std::string code = s.Encode();
  EXPECT_EQ(code.rfind(Solution::Prefix, 0), 0u);
  // Forty points take 320 bytes as raw floats, or about 427 characters at six bits each, so a
  // plain dump at that density would not fit.
  EXPECT_LT(code.size(), 400u) << "one short line";
  // Colons and semicolons separate the entries of the stored records, so a code containing one
  // would break the list apart. Without blanks it can also be passed as a single shell argument.
  EXPECT_EQ(code.find_first_of(" \t\n;:/"), std::string::npos) << code;
  std::string why;
  auto back = Solution::Decode(code, &why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->level, 3);
  EXPECT_EQ(back->screenWidth, 1170);
  EXPECT_EQ(back->screenHeight, 2532);
  EXPECT_EQ(back->loadPhase, 4);
  EXPECT_EQ(back->startFrame, 33);
  ASSERT_EQ(back->points.size(), s.points.size());
  for (size_t i = 0; i < s.points.size(); ++i) {
    EXPECT_EQ(back->points[i].x, s.points[i].x) << "bit for bit, so a replay is the same input";
    EXPECT_EQ(back->points[i].y, s.points[i].y);
  }
  EXPECT_EQ(back->Encode(), code) << "a decoded code encodes to itself";
}

TEST(SolutionCode, RefusesWhatIsNotAnHonestCode) {
  const std::string good = Sample().Encode();
  std::string flipped = good;
  // Picks a letter that differs from the present one whatever it is, so the code is certain to
  // change.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  Solution tooLong = Sample();
  // Encode does not refuse these values. The result is a well-formed code, which leaves the range
  // check in Decode as the only thing that can reject it.
  tooLong.points.assign(Solution::MaxPoints + 1, {0, 0});
  Solution badPhase = Sample();
  badPhase.loadPhase = 9;
  struct Case {
    const char* name;
    std::string code;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a solution code"},
      {"words", "hello", "not a solution code"},
      {"another version", "Z2-" + good.substr(3), "another version"},
      {"a character outside the alphabet", good + "*", "damaged"},
      {"one character changed", flipped, "damaged"},
      {"cut short", good.substr(0, good.size() - 5), "damaged"},
      {"too many points", tooLong.Encode(), "out of range"},
      {"a frame phase that cannot be", badPhase.Encode(), "out of range"},
      {"far too long", "Z1-" + std::string(100000, 'A'), "too long"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Solution::Decode(c.code, &why)) << c.name;
    EXPECT_THAT(why, ::testing::HasSubstr(c.reason)) << c.name;
  }
}

TEST(LevelStars, ParIsTheHintPathAndAFifteenthAndAHalfMore) {
  // The path has legs of 3 and 4, so its length is 7 and its par 8.05.
  const float par = LevelStars::Par({{0, 0}, {3, 0}, {3, 4}});
  EXPECT_NEAR(par, 7 * 1.15f, 1e-5);
  struct Case {
    float length;
    // Both limits belong to the better result: 8.05 still earns 3 stars and 12.075 still earns 2,
    // while about 8.13 drops to 2 and about 12.16 to 1.
    int stars;
  } cases[] = {{1, 3}, {par, 3}, {par * 1.01f, 2}, {par * 1.5f, 2}, {par * 1.51f, 1}, {99, 1}};
  for (const Case& c : cases) EXPECT_EQ(LevelStars::For(c.length, par), c.stars) << c.length;
  EXPECT_EQ(LevelStars::For(50, 0), 3) << "a level without a hint path has no par";
}

class LevelRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zentrovo_records_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  // Closing and opening again makes the following reads come from the file rather than from values
  // held in memory.
  void Reopen() {
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
  }
  fs::path dir_;
};

TEST_F(LevelRecordsTest, BetterStarsReplaceWorseNeverTheReverseAndSurviveARestart) {
  Solution longer = Sample(), shorter = Sample();
  shorter.points.resize(10);
  EXPECT_EQ(LevelRecords::BestStars(3), 0);
  LevelRecords::RecordWin(3, 2, longer);
  EXPECT_EQ(LevelRecords::BestStars(3), 2);
  // The same stroke is recorded a second time with fewer stars. It must neither lower the best
  // result nor add an entry, so the shorter stroke below brings the list to two.
  LevelRecords::RecordWin(3, 1, longer);
  EXPECT_EQ(LevelRecords::BestStars(3), 2) << "a worse win keeps the best";
  LevelRecords::RecordWin(3, 3, shorter);
  Reopen();
  EXPECT_EQ(LevelRecords::BestStars(3), 3);
  EXPECT_EQ(LevelRecords::BestStars(4), 0) << "records are per level";
  auto kept = LevelRecords::Solutions(3);
  ASSERT_EQ(kept.size(), 2u) << "the same stroke twice is kept once";
  EXPECT_EQ(kept[0].stars, 3);
  EXPECT_EQ(kept[0].solution.points.size(), 10u) << "best first";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastLevelKey", -1), -1) << "progress keys untouched";
}

TEST_F(LevelRecordsTest, KeepsTheBestFewAndSkipsUnreadableEntries) {
  // Records strokes of 10, 15, 20, 25 and 30 points with equal stars. The shortest comes first, so
  // the later and longer ones must not push it out once the list is full.
  for (int n = 2; n <= 6; ++n) {
    Solution s = Sample();
    s.points.resize(static_cast<size_t>(n * 5));
    LevelRecords::RecordWin(3, 2, s);
  }
  auto kept = LevelRecords::Solutions(3);
  ASSERT_EQ(static_cast<int>(kept.size()), LevelRecords::KeptSolutions);
  EXPECT_EQ(kept[0].solution.points.size(), 10u) << "shorter first among equal stars";
  // The first two entries hold no readable code. The third decodes but belongs to level 4, so its
  // 3 stars must not count for level 3, and only the last entry remains.
  engine::PlayerPrefs::SetString(
      "SolutionsLevel_3", "2:garbage;9:x;3:" + Sample(4).Encode() + ";2:" + Sample().Encode());
  kept = LevelRecords::Solutions(3);
  ASSERT_EQ(kept.size(), 1u) << "bad entries and another level's code are skipped";
  EXPECT_EQ(kept[0].solution.level, 3);
}

struct Result {
  int status;
  std::string out, err;
};

// The counter gives each run its own pair of files in the scratch folder, "1" and "1.err" for the
// first, so no run reads another's output. The two streams are kept apart because the tests check
// that errors leave standard output empty.
Result RunProgram(const std::string& args) {
  static int n = 0;
  fs::path dir = test_support::ProcessScratchDir("zentrovo_solution_cli_");
  const std::string out = (dir / std::to_string(++n)).string(), err = out + ".err";
  int rc =
      std::system((std::string(ZENTROVO_BINARY) + " " + args + " > " + out + " 2> " + err).c_str());
  auto slurp = [](const std::string& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return {WEXITSTATUS(rc), slurp(out), slurp(err)};
}

TEST(SolutionCommand, BadCodesAreRefusedWithOneLineAndStatusTwo) {
  // Level 97 encodes and decodes normally; it is the command that has to notice that the level
  // does not exist.
  Solution missing = Sample(97);
  const std::string good = Sample().Encode();
  struct Case {
    std::string args, says;
  } cases[] = {
      {"solution verify nonsense", "not a solution code"},
      {"solution verify Z7-AAAA", "another version"},
      {"solution verify '" + good.substr(0, 20) + "'", "damaged"},
      {"solution verify " + missing.Encode(), "level 97, which does not exist"},
      {"solution verify '../../etc/passwd'", "not a solution code"},
      {"solution", "A subcommand is required"},
      {"solution export", "--level is required"},
      {"solution export --level 200", "--level"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr(c.says)) << c.args;
    // Counting newlines holds each refusal to one line, so usage text printed after the message
    // would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

TEST(SolutionCommand, ExportsTheKeptWinAndVerifiesIt) {
  testing_support::GameRun run;
  // Both progress keys are set so that the game opens on level 3, where the hint stroke below is
  // drawn.
  run.prefs = {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}};
  run.input = {R"({"t":1,"stroke":"hint","duration":0.5})"};
  ASSERT_TRUE(run.Run(7));
  const std::string dataDir = run.dataDir;
  EXPECT_EQ(engine::PlayerPrefs::GetInt("StarsLevel_3", 0), 3) << "the hint is par";
  // This process lets go of the store before the program is started on the same data folder.
  engine::PlayerPrefs::Close();

  Result exported = RunProgram("solution export --level 3 --data-dir " + dataDir);
  ASSERT_EQ(exported.status, 0) << exported.err;
  ASSERT_FALSE(exported.out.empty());
  // Only the first line is taken as the code, without its line break, so it can go straight into
  // the next command.
  const std::string code = exported.out.substr(0, exported.out.find('\n'));
  Result verified = RunProgram("solution verify " + code);
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_THAT(verified.out,
              ::testing::MatchesRegex("WIN level 3 length [0-9.]+ stars 3 time [0-9.]+ s\n"));
  // Level 5 was not played in this run. Having nothing to export gives status 1, apart from the 2
  // used for bad codes and arguments.
  Result none = RunProgram("solution export --level 5 --data-dir " + dataDir);
  EXPECT_EQ(none.status, 1);
  EXPECT_THAT(none.err, ::testing::HasSubstr("no kept solution"));
}

}  // namespace solutions_test

namespace solutions_test {

TEST(ShowMyLine, ReplaysTheKeptStrokeAndWinsAgain) {
  testing_support::GameRun run;
  run.prefs = {{"CurrentLevelKey", 3}, {"LastLevelKey", 3}};
  // The hint is drawn at 1 s and the popup's button is tapped at 7.5 s, when the first win should
  // be showing. The snapshot at 9.2 s falls within the replay and the one at 16 s after the second
  // win, so the run lasts just past it.
  run.input = {R"({"t":1,"stroke":"hint","duration":0.5})",
               R"({"t":7.5,"tap":"WinPopup/ShowMyLine"})", R"({"t":9.2,"snapshot":"replaying"})",
               R"({"t":16,"snapshot":"again"})"};
  ASSERT_TRUE(run.Run(16.1));
  int wins = 0;
  for (const auto& r : run.trace())
    if (r.value("msg", "") == "CheckWin") ++wins;
  EXPECT_EQ(wins, 2) << "the replayed stroke wins the level again";
  int snapshots = 0;
  for (const auto& r : run.trace())
    if (r.contains("snapshot")) {
      // The checks below run only for snapshots that exist; without this count a missing snapshot
      // would pass unnoticed.
      ++snapshots;
      if (r["snapshot"] == "replaying") {
        EXPECT_EQ(r["level"], 3) << "the same level again";
      }
      if (r["snapshot"] == "again") {
        EXPECT_EQ(r["screens"], nlohmann::json::array({"WinPopup"}));
      }
    }
  EXPECT_EQ(snapshots, 2);
  EXPECT_EQ(LevelRecords::Solutions(3).size(), 1u) << "the replayed stroke is not kept twice";
}

}  // namespace solutions_test
