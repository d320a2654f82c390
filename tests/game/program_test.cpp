// The program's contracts: a bad option or an unreadable file ends with status 2 and one
// line; the prefs form reads and writes the store; the play form runs headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct Result {
  int status;
  std::string out, err;
};

Result RunProgram(const std::string& args) {
  static int n = 0;
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo_prog_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string out = (dir / ("out" + std::to_string(++n))).string(), err = out + ".err";
  std::string cmd = std::string(ZENTROVO_BINARY) + " " + args + " > " + out + " 2> " + err;
  int rc = std::system(cmd.c_str());
  auto slurp = [](const std::string& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return {WEXITSTATUS(rc), slurp(out), slurp(err)};
}

std::string TempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() /
           ("zentrovo_prog_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d.string();
}

TEST(Program, BadOptionsAndFilesEndWithStatusTwoAndOneLine) {
  std::string dir = TempDir("bad");
  std::ofstream(dir + "/bad.jsonl") << "{\"t\":0,\"jump\":1}\n";
  std::ofstream(dir + "/cfg.json") << "{\"storeUrl\":\"https://x\",\"colour\":1}";
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"--no-such-option", "no-such-option"},
      {"--headless --screen 12by34", "--screen takes WxH"},
      {"--headless --seconds -1", "seconds"},
      {"--headless --input " + dir + "/missing.jsonl", "cannot read the input file"},
      {"--headless --input " + dir + "/bad.jsonl", "bad.jsonl line 1: unknown key \"jump\""},
      {"--headless --config " + dir + "/cfg.json", "unknown key \"colour\""},
      {"--headless --config " + dir + "/nope.json", "cannot read the config file"},
      {"autoplay --levels 5-2", "--levels takes A-B"},
      {"render --out x.png", "render needs --level N"},
      {"prefs frobnicate", "prefs takes list"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram(c.args + " --data-dir " + dir + "/data");
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << " said: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " said: " << r.err;
  }
}

TEST(Program, PrefsSetGetList) {
  std::string dir = TempDir("prefs");
  EXPECT_EQ(RunProgram("prefs set LastLevelKey 7 --data-dir " + dir).status, 0);
  EXPECT_EQ(RunProgram("prefs set Name hello --data-dir " + dir).status, 0);
  Result get = RunProgram("prefs get LastLevelKey --data-dir " + dir);
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "7\n");
  Result list = RunProgram("prefs list --data-dir " + dir);
  EXPECT_EQ(list.out, "LastLevelKey = 7\nName = \"hello\"\n");
  EXPECT_EQ(RunProgram("prefs get Missing --data-dir " + dir).status, 1);
}

TEST(Program, HeadlessRunStopsAtItsLimitAndKeepsProgress) {
  std::string dir = TempDir("play");
  // Frame 3 starts at 2/60 s, frame 4 at 3/60 s.
  std::ofstream(dir + "/in.jsonl") << "{\"t\":0.03,\"snapshot\":\"third\"}\n"
                                   << "{\"t\":0.045,\"snapshot\":\"fourth\"}\n";
  Result r = RunProgram("--headless --frames 3 --data-dir " + dir + " --input " + dir +
                        "/in.jsonl --trace " + dir + "/t.jsonl");
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream trace(dir + "/t.jsonl");
  std::string all((std::istreambuf_iterator<char>(trace)), {});
  EXPECT_NE(all.find("{\"f\":3,\"t\":0.033333,\"snapshot\":\"third\""), std::string::npos) << all;
  EXPECT_EQ(all.find("fourth"), std::string::npos);
  // The first launch was recorded: the next one is not a first launch any more.
  EXPECT_EQ(RunProgram("prefs get FirstOpenKey --data-dir " + dir).out, "0\n");
}

}  // namespace
