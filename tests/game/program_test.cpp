// The program's contracts: a bad option or an unreadable file ends with status 2 and one
// line; the prefs form reads and writes the store; the play form runs headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_dir.h"

namespace program_test {

// One finished run of the program: its exit status and the full text it wrote to each stream, read
// back from files once the process has ended.
struct Result {
  int status;
  std::string out, err;
};

/// Runs `zentrovo ARGS`, or with `bare` the command line ARGS as it stands.
Result RunProgram(const std::string& args, bool bare = false) {
  // Counts the runs of this test process, so that each call writes to its own pair of files: the
  // first to out1 and out1.err, the second to out2 and out2.err.
  static int n = 0;
  auto dir = test_support::ProcessScratchDir("zentrovo_prog_");
  std::string out = (dir / ("out" + std::to_string(++n))).string(), err = out + ".err";
  // The shell parses this string, so quotes and spaces in `args` follow shell rules and the
  // unquoted output paths must hold no spaces. With `bare` the caller names the command itself,
  // which lets it put `env NAME=value` before the binary. The redirections come last, so they
  // apply to the whole command in both forms.
  std::string cmd =
      (bare ? args : std::string(ZENTROVO_BINARY) + " " + args) + " > " + out + " 2> " + err;
  // std::system waits for the command to end, so both files are complete before they are read
  // below.
  int rc = std::system(cmd.c_str());
  auto slurp = [](const std::string& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out of it, so
  // a program that ends with 2 gives 2 here.
  return {WEXITSTATUS(rc), slurp(out), slurp(err)};
}

// Empties the folder before creating it, so a store or trace left by an earlier run can't change
// the result. Calling it twice with one name wipes what the first call's user wrote, so each test
// passes a name of its own.
std::string TempDir(const std::string& name) {
  auto d = test_support::ProcessScratchDir("zentrovo_prog_") / name;
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d.string();
}

TEST(Program, BadOptionsAndFilesEndWithStatusTwoAndOneLine) {
  std::string dir = TempDir("bad");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the program reads it. Each of the two files parses as JSON but holds one key the
  // program doesn't know: `jump` here and `colour` in the config.
  std::ofstream(dir + "/bad.jsonl") << "{\"t\":0,\"jump\":1}\n";
  std::ofstream(dir + "/cfg.json") << "{\"storeUrl\":\"https://x\",\"colour\":1}";
  // `expected` is a fragment that stderr must contain, not the whole message. missing.jsonl and
  // nope.json are deliberately not created, since those cases are about unreadable paths.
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
    // rfind with position 0 tests whether the string starts with "prefs". Those commands get the
    // data folder alone, while the headless, autoplay and render cases get a cache folder too.
    bool prefs = c.args.rfind("prefs", 0) == 0;
    Result r = RunProgram(c.args + " --data-dir " + dir + "/data" +
                          (prefs ? "" : " --cache-dir " + dir + "/cache"));
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << " said: " << r.err;
    // Counting newlines checks both that there is one message and that it ends its line; a usage
    // text after the error would raise the count.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " said: " << r.err;
  }
}

TEST(Program, PrefsSetGetList) {
  std::string dir = TempDir("prefs");
  // Each RunProgram call is a new process, so a value read back by a later call must have gone
  // through the files in `dir`.
  EXPECT_EQ(RunProgram("prefs set LastLevelKey 7 --data-dir " + dir).status, 0);
  // `--force` lets a key through that the program doesn't know; the command-line test below shows
  // NoSuchKey refused without it and stored with it.
  EXPECT_EQ(RunProgram("prefs set Name hello --force --data-dir " + dir).status, 0);
  Result get = RunProgram("prefs get LastLevelKey --data-dir " + dir);
  EXPECT_EQ(get.status, 0);
  EXPECT_EQ(get.out, "7\n");
  Result list = RunProgram("prefs list --data-dir " + dir);
  // The listing puts strings in quotes and prints whole numbers bare, whereas `prefs get` prints
  // the plain value.
  EXPECT_EQ(list.out, "LastLevelKey = 7\nName = \"hello\"\n");
  // Asking for a key that isn't stored gives status 1, which keeps it apart from the status 2 of a
  // malformed command.
  EXPECT_EQ(RunProgram("prefs get Missing --data-dir " + dir).status, 1);
}

TEST(Program, HeadlessRunStopsAtItsLimitAndKeepsProgress) {
  std::string dir = TempDir("play");
  // Frame 3 starts at 2/60 s, frame 4 at 3/60 s.
  std::ofstream(dir + "/in.jsonl") << "{\"t\":0.03,\"snapshot\":\"third\"}\n"
                                   << "{\"t\":0.045,\"snapshot\":\"fourth\"}\n";
  // Three frames start at 0, 1/60 and 2/60 s. The entry at 0.03 is due by the third, at 0.0333 s,
  // but the one at 0.045 would need a fourth frame at 0.05 s, so "fourth" must not show up in the
  // trace.
  Result r = RunProgram("--headless --frames 3 --data-dir " + dir + " --cache-dir " + dir +
                        "/cache --input " + dir + "/in.jsonl --trace " + dir + "/t.jsonl");
  EXPECT_EQ(r.status, 0) << r.err;
  std::ifstream trace(dir + "/t.jsonl");
  std::string all((std::istreambuf_iterator<char>(trace)), {});
  // The record carries the time of the frame that handled the snapshot, 0.033333, rather than the
  // 0.03 that was asked for.
  EXPECT_NE(all.find("{\"f\":3,\"t\":0.033333,\"snapshot\":\"third\""), std::string::npos) << all;
  EXPECT_EQ(all.find("fourth"), std::string::npos);
  // The first launch was recorded: the next one is not a first launch any more.
  EXPECT_EQ(RunProgram("prefs get FirstOpenKey --data-dir " + dir).out, "0\n");
}

/// An asset folder that holds the game with only level 1 in it.
std::string AssetsWithLevelOneOnly(const std::string& root) {
  namespace fs = std::filesystem;
  // `root` must be freshly emptied, as TempDir leaves it: creating a link that already exists
  // throws.
  fs::path assets = fs::path(root) / "assets";
  // Levels is a real folder instead of a link, so that it can hold a single level; linking the
  // whole folder would bring in the others.
  fs::create_directories(assets / "Levels");
  // Links the remaining entries one by one instead of copying them. On POSIX systems a directory
  // symlink is an ordinary symlink, so this works for plain files as well.
  for (auto& entry : fs::directory_iterator(ZENTROVO_ASSET_DIR))
    if (entry.path().filename() != "Levels")
      fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
  fs::create_symlink(fs::path(ZENTROVO_ASSET_DIR) / "Levels" / "Level_1.json",
                     assets / "Levels" / "Level_1.json");
  return assets.string();
}

// Each case as a user types it: the status, and the line it prints on stdout or stderr.
TEST(Program, CommandLineRefusesWhatItCannotDoAndSaysWhy) {
  std::string dir = TempDir("cli");
  std::string assets = AssetsWithLevelOneOnly(dir);
  // This input file is valid, so the failure comes later, when the tap is played at 0.1 s and
  // finds no such element. The 30 frames of its case last half a second, long enough to get there.
  std::ofstream(dir + "/tap.jsonl") << "{\"t\":0.1,\"tap\":\"Nowhere/Button\"}\n";
  // Play runs store their progress under /play, apart from the /data folder of the prefs cases,
  // because the listing at the end expects nothing but the values set by those cases.
  std::string run = "--headless --data-dir " + dir + "/play --cache-dir " + dir + "/cache ";
  // The order matters for the prefs cases, which share one store: NoSuchKey is first refused, then
  // forced in. The backslashes in the adsInfor2 value survive into the command, where the shell
  // removes them and passes {"name":1}. In the autoplay cases levels 2 and 3 have no file, so
  // `1-3` counts one checked and two missing and ends with 1.
  struct Case {
    std::string args;
    int status;
    std::string out, err;  ///< a part of what must be there ("" for anything)
  } cases[] = {
      {"autoplay --levels 1-3", 1,
       "Level 2: MISSING\nLevel 3: MISSING\n1 levels checked, 1 passed, 0 failed, 0 known failing, "
       "2 missing\n",
       ""},
      {"autoplay --levels 2-3", 1,
       "0 levels checked, 0 passed, 0 failed, 0 known failing, 2 missing", ""},
      {"autoplay --levels 1", 0, "1 levels checked, 1 passed, 0 failed, 0 known failing, 0 missing",
       ""},
      {"prefs set LastLevelKey 500", 2, "", "LastLevelKey takes a level from 1 to 96, not 500"},
      {"prefs set LastLevelKey 0", 2, "", "LastLevelKey takes a level from 1 to 96"},
      {"prefs set RateLevelKey 96", 2, "", "RateLevelKey takes a whole number from 0 to 95"},
      {"prefs set MusicKey yes", 2, "", "MusicKey is a switch: 1 (on) or 0 (off), not yes"},
      {"prefs set SoundKey 2", 2, "", "SoundKey is a switch"},
      {"prefs set NoSuchKey 3", 2, "", "unknown key NoSuchKey"},
      {"prefs set adsInforx 3", 2, "", "unknown key adsInforx"},
      {"prefs set NoSuchKey 3 --force", 0, "", ""},
      {"prefs set MusicKey 0", 0, "", ""},
      {"prefs set adsInfor2 {\\\"name\\\":1}", 0, "", ""},
      {"prefs get MusicKey --force", 2, "", "--force goes with prefs set"},
      {"prefs", 2, "", "prefs takes list, get KEY or set KEY VALUE"},
      {run + "--input " + dir, 2, "", "cannot read the input file " + dir + " (is a directory)"},
      {run + "--frames 30 --input " + dir + "/tap.jsonl", 2, "",
       "Tap Nowhere/Button: no UI element has this name"},
      {run + "--frames -1", 2, "", "--frames: takes a whole number of frames, 0 or more"},
      {run + "--seconds -2", 2, "", "--seconds: must be a number of seconds from 0 to 1e7"},
      {"render --level 21 --out " + dir + "/x.png", 2, "", "level 21 is not in this build"},
      {"render --level 200 --out " + dir + "/x.png", 2, "", "--level takes a level number"},
      {"render --level 1 --all --out " + dir + "/x.png", 2, "", "only one of --level N, --all"},
      {"render --all --scene s.json --out " + dir + "/x.png", 2, "", "only one of"},
      {"render --scene s.json --hint --out " + dir + "/x.png", 2, "", "--hint needs"},
  };
  for (const Case& c : cases) {
    // `env` sets the asset folder for this one process, which is why the command is passed bare.
    // The prefs cases get their data folder here; those built from `run` already name theirs.
    Result r = RunProgram("env ZENTROVO_ASSETS=" + assets + " " + ZENTROVO_BINARY + " " + c.args +
                              (c.args.rfind("prefs", 0) == 0 ? " --data-dir " + dir + "/data" : ""),
                          /*bare=*/true);
    EXPECT_EQ(r.status, c.status) << c.args << "\nout: " << r.out << "\nerr: " << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << " printed: " << r.out;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << " said: " << r.err;
    // The tap case fails after the game has started, so its stderr isn't held to a single line;
    // the other refusals are.
    if (c.status == 2 && c.args.find("tap.jsonl") == std::string::npos) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << " said: " << r.err;
    }
  }
  // Refused values never reached the store.
  EXPECT_EQ(RunProgram("prefs list --data-dir " + dir + "/data").out,
            "MusicKey = 0\nNoSuchKey = 3\nadsInfor2 = \"{\"name\":1}\"\n");
}

TEST(Program, RoutineLinesReachTheTerminalOnlyWhenVerbose) {
  std::string dir = TempDir("verbose");
  // Two first launches, each going straight into level 1.
  auto run = [&dir](const std::string& name) {
    // A data folder per name makes both runs first launches: with a shared one the second would
    // find FirstOpenKey stored and stop at the main menu. The cache folder can be shared.
    return "--headless --frames 5 --data-dir " + dir + "/" + name + " --cache-dir " + dir + "/c";
  };
  Result quiet = RunProgram(run("quiet"));
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err.find("info "), std::string::npos) << "error lines only: " << quiet.err;
  Result verbose = RunProgram(run("verbose") + " --verbose --trace " + dir + "/t.jsonl");
  EXPECT_NE(verbose.err.find("Load 01"), std::string::npos) << verbose.err;
  std::ifstream trace(dir + "/t.jsonl");
  std::string all((std::istreambuf_iterator<char>(trace)), {});
  EXPECT_NE(all.find("\"msg\":\"Load 01\""), std::string::npos) << "the trace has them always";
}

}  // namespace program_test
