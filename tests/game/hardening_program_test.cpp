// The program against hostile files, values and full disks: a bad option or file is status 2
// with one line, a bad level or store is one error line and the game goes on, a failed
// write is never reported as success, and no secret reaches a log line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hardening_program_test {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out, err;
};

std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class HostileProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zentrovo_hostile_prog_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& text) const {
    fs::create_directories(fs::path(Path(name)).parent_path());
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  /// Runs the program; `env` goes in front of the command ("ZENTROVO_ASSETS=...").
  Result Run(const std::string& args, const std::string& env = "") const {
    static int n = 0;
    std::string out = Path("out" + std::to_string(++n)), err = out + ".err";
    // The default folders are this test's own too.
    std::string cmd = "XDG_CACHE_HOME='" + Path("xdg-cache") + "' XDG_DATA_HOME='" +
                      Path("xdg-data") + "' " + env + " " + std::string(ZENTROVO_BINARY) + " " +
                      args + " > '" + out + "' 2> '" + err + "' < /dev/null";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : 128 + WTERMSIG(rc), Slurp(out), Slurp(err)};
  }

  /// A headless run of level 1 (the first launch) with a trace; the trace's records.
  std::vector<nlohmann::json> Play(const std::string& extra, Result* result,
                                   const std::string& env = "") const {
    std::string trace = Path("trace.jsonl");
    fs::remove(trace);
    *result = Run("--headless --data-dir " + Path("data") + " --trace " + trace + " " + extra, env);
    std::vector<nlohmann::json> records;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
      nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "a trace line is JSON: " << line;
      records.push_back(j);
    }
    return records;
  }

  /// An asset folder that is the game's own, with `name` replaced by `text` (or by a
  /// folder when `text` is null).
  std::string AssetsWith(const std::string& name, const char* text) const {
    fs::path assets = dir_ / "assets";
    fs::path real = fs::path(ZENTROVO_BINARY).parent_path().parent_path() / "assets";
    fs::path inner = fs::path(name).parent_path();
    fs::create_directories(assets / inner);
    for (auto& e : fs::directory_iterator(real))
      if (e.path().filename() != *fs::path(name).begin())
        fs::create_directory_symlink(e.path(), assets / e.path().filename());
    if (!inner.empty())
      for (auto& e : fs::directory_iterator(real / inner))
        if (e.path().filename() != fs::path(name).filename())
          fs::create_symlink(e.path(), assets / inner / e.path().filename());
    if (text)
      std::ofstream(assets / name) << text;
    else
      fs::create_directories(assets / name);
    return "ZENTROVO_ASSETS=" + assets.string();
  }

  fs::path dir_;
};

size_t Lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

std::vector<std::string> ErrorLines(const std::vector<nlohmann::json>& records) {
  std::vector<std::string> lines;
  for (auto& r : records)
    if (r.value("log", "") == "error") lines.push_back(r["msg"].get<std::string>());
  return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(HostileProgram, BadOptionsAndFilesAreStatusTwoWithOneLine) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  Write("deep.jsonl", "{\"t\":0,\"push\":" + deep + "}\n");
  Write("long.jsonl", "{\"t\":0,\"stroke\":[[0,0],[1,1]],\"duration\":3.6e7}\n");
  Write("ads.json", "{\"ads\":{\"videoSeconds\":1e308}}");
  Write("count.json", "{\"ads\":{\"failFirstLoads\":1e18}}");
  struct Case {
    std::string args, expected;
  } cases[] = {
      {"--config " + Path(""), "cannot read the config file " + Path("") + " (is a directory)"},
      {"--config " + Path("ads.json"), "out of range for \"ads.videoSeconds\""},
      {"--config " + Path("count.json"), "out of range for \"ads.failFirstLoads\""},
      {"--input " + Path("deep.jsonl"), "deep.jsonl line 1: nested deeper than 64 levels"},
      {"--input " + Path("long.jsonl"), "\"duration\" must be a number from 0 to 86400"},
      {"--input /dev/zero", "cannot read the input file /dev/zero (larger than 32 MB)"},
      {"--input " + Path(""), "(is a directory)"},
      {"--seconds nan", "--seconds"},
      {"--seconds inf", "--seconds"},
  };
  for (const Case& c : cases) {
    Result r = Run("--headless --frames 2 --data-dir " + Path("data") + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << " said: " << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.args << " said: " << r.err;
    EXPECT_EQ(Lines(r.err), 1u) << c.args << " said: " << r.err;
  }
}

TEST_F(HostileProgram, ABrokenLevelIsOneErrorLineAndTheGameGoesOn) {
  struct Case {
    const char* level;  // null: a folder named Levels/Level_1.json
    std::string expected;
  } cases[] = {
      {R"({"objects":[{"id":"root","components":[{"type":"Level"}],"children":[{"name":5}]}]})",
       "Levels/Level_1.json: object \"?\", field name: expected a text"},
      {R"({"objects":[{"id":"root","position":[1e39,0],
          "components":[{"type":"Level"},{"type":"RigidBody2D"}]}]})",
       "Levels/Level_1.json: object \"root\", field position"},
      {R"({"objects":[{"id":"root","components":[{"type":"Level"},
          {"type":"SpriteRenderer","sprite":"/usr/share/pixmaps/debian-logo.png"}]}]})",
       "field SpriteRenderer.sprite: \"/usr/share/pixmaps/debian-logo.png\" is not a path inside"},
      {nullptr,
       "cannot load Levels/Level_1: unreadable resource Levels/Level_1.json (is a directory)"},
  };
  Write("snap.jsonl", "{\"t\":0.2,\"snapshot\":\"s\"}\n");
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "assets");
    fs::remove_all(dir_ / "data");
    Result r;
    auto records = Play("--frames 30 --input " + Path("snap.jsonl"), &r,
                        AssetsWith("Levels/Level_1.json", c.level));
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> errors = ErrorLines(records);
    EXPECT_TRUE(Has(errors, c.expected))
        << c.expected << "\n  first: " << (errors.empty() ? "" : errors[0]);
  }
}

TEST_F(HostileProgram, AMainSceneComponentThatIsNotAnObjectIsOneLine) {
  std::string main = Slurp(
      (fs::path(ZENTROVO_BINARY).parent_path().parent_path() / "assets" / "Main.json").string());
  nlohmann::json doc = nlohmann::json::parse(main);
  doc["objects"][0]["components"].push_back(5);
  Result r = Run("--headless --frames 2 --data-dir " + Path("data"),
                 AssetsWith("Main.json", doc.dump().c_str()));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Main.json: object"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("each component needs a \"type\""), std::string::npos) << r.err;
  EXPECT_EQ(Lines(r.err), 1u) << r.err;
}

TEST_F(HostileProgram, WriteErrorsAreReportedNeverSuccess) {
  // A PNG to a full disk.
  Result render = Run("render --level 1 --out /dev/full --data-dir " + Path("data"));
  EXPECT_NE(render.status, 0);
  EXPECT_NE(render.err.find("/dev/full"), std::string::npos) << render.err;

  // A screenshot to a full disk, and the shared picture on one: error lines, no share.
  fs::create_directories(dir_ / "cache");
  fs::create_symlink("/dev/full", dir_ / "cache" / "shared img.png");
  Write("in.jsonl", R"({"t":0.2,"screenshot":"/dev/full"}
{"t":0.5,"stroke":"hint","duration":0.5}
{"t":7,"tap":"WinPopup/Share"}
)");
  Result r;
  auto records =
      Play("--seconds 9 --cache-dir " + Path("cache") + " --input " + Path("in.jsonl"), &r);
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> errors = ErrorLines(records);
  EXPECT_TRUE(Has(errors, "screenshot: cannot write /dev/full: No space left on device"))
      << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(Has(errors, "ImageCapturing: cannot write " + Path("cache") + "/shared img.png"));
  for (auto& rec : records) EXPECT_FALSE(rec.contains("share")) << rec.dump();

  // The trace itself on a full disk: one line on stderr and a failed status.
  Result trace = Run("--headless --frames 5 --data-dir " + Path("data") + " --trace /dev/full");
  EXPECT_EQ(trace.status, 1);
  EXPECT_NE(trace.err.find("cannot write the trace file /dev/full: No space left on device"),
            std::string::npos)
      << trace.err;
  EXPECT_EQ(trace.err.find("cannot write the trace file"),
            trace.err.rfind("cannot write the trace file"))
      << "told once: " << trace.err;
}

TEST_F(HostileProgram, TextsThatAreNotUtf8ReachTheTraceReplaced) {
  ASSERT_EQ(
      Run("prefs set Name \"$(printf '\\377\\376')\" --force --data-dir " + Path("data")).status,
      0);
  Write("in.jsonl", "{\"t\":0.1,\"snapshot\":\"s\"}\n");
  Result r;
  auto records = Play("--frames 10 --input " + Path("in.jsonl"), &r);
  EXPECT_EQ(r.status, 0) << r.err;
  bool seen = false;
  for (auto& rec : records)
    if (rec.contains("snapshot")) {
      seen = true;
      EXPECT_EQ(rec["prefs"]["Name"], "\xEF\xBF\xBD\xEF\xBF\xBD");
    }
  EXPECT_TRUE(seen);
}

TEST_F(HostileProgram, ABadStoreIsOneLineAndProgressIsPlayable) {
  fs::create_directories(dir_ / "data");
  std::string db = Path("data/prefs.db");
  struct Case {
    std::string name, expected;
    std::function<void()> make;
  } cases[] = {
      {"a pipe", "not a regular file", [&] { ASSERT_EQ(mkfifo(db.c_str(), 0600), 0); }},
      {"another program's database", "a database without a preference table",
       [&] {
         sqlite3* h = nullptr;
         sqlite3_open(db.c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
         sqlite3_close(h);
       }},
      {"a level beyond the game", "CurrentLevelKey holds -5, not a level from 1 to 96",
       [&] {
         ASSERT_EQ(Run("prefs set CurrentLevelKey -5 --force --data-dir " + Path("data")).status,
                   0);
       }},
      {"a real number", "\"LastLevelKey\" held a real value 7.5",
       [&] {
         ASSERT_EQ(Run("prefs set FirstOpenKey 0 --data-dir " + Path("data")).status, 0);
         sqlite3* h = nullptr;
         sqlite3_open(db.c_str(), &h);
         sqlite3_exec(h, "INSERT INTO prefs VALUES('LastLevelKey', 7.5)", nullptr, nullptr,
                      nullptr);
         sqlite3_close(h);
       }},
  };
  Write("snap.jsonl", "{\"t\":0.5,\"snapshot\":\"s\"}\n");
  for (const Case& c : cases) {
    fs::remove_all(dir_ / "data");
    fs::create_directories(dir_ / "data");
    c.make();
    Result r;
    auto records = Play("--frames 40 --input " + Path("snap.jsonl"), &r);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    // The store opens before the trace: its lines are on stderr.
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.find(c.expected), r.err.rfind(c.expected)) << c.name << ": told once";
    bool snapshot = false;
    for (auto& rec : records)
      if (rec.contains("snapshot")) {
        snapshot = true;
        int current = rec["currentLevelID"].get<int>();
        EXPECT_TRUE(current >= 1 && current <= 96) << c.name << ": " << current;
      }
    EXPECT_TRUE(snapshot) << c.name;
  }
}

TEST_F(HostileProgram, AFailedAnalyticsSendLogsNoSecret) {
  Write("cfg.json", R"({"analyticsUrl":"http://user:PASSWORD@127.0.0.1:1/collect?key=K"})");
  Result r;
  auto records = Play("--seconds 6 --config " + Path("cfg.json"), &r);
  EXPECT_EQ(r.status, 0) << r.err;
  // When the refused send is answered depends on the transfer thread; whenever its line
  // comes, it names the address without its secrets (the redaction itself: log_redact_test).
  for (const std::string& line : ErrorLines(records)) {
    if (line.find("cannot send") != std::string::npos) {
      EXPECT_NE(line.find("http://***@127.0.0.1:1/collect?***"), std::string::npos) << line;
    }
  }
  for (auto& rec : records) {
    EXPECT_EQ(rec.dump().find("PASSWORD"), std::string::npos) << rec.dump();
    EXPECT_EQ(rec.dump().find("key=K"), std::string::npos) << rec.dump();
  }
  EXPECT_EQ(r.err.find("PASSWORD"), std::string::npos);
}

}  // namespace hardening_program_test
