// The URL handler and the share sheet: what is refused, the headless trace records, and
// on a desktop the handler started directly with the address as one untouched argument.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/log/log.h"
#include "engine/log/trace.h"
#include "engine/platform/share_sheet.h"
#include "engine/platform/url_opener.h"

namespace engine::platform {
namespace platform_url_opener_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A temporary folder, the trace kept in memory, error lines collected, and a URL handler
/// that writes its argument count and arguments to one file per call.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X characters, so it needs a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/platform_test_XXXXXX";
    dir = mkdtemp(tmpl);
    fs::path handler = dir / "handler.sh";
    // One file per call, renamed into place once complete.
    std::ofstream(handler) << "#!/bin/sh\nf=$(mktemp '" << dir.string()
                           << "/call.XXXXXX.tmp') && printf '%s\\n' \"$#\" \"$@\" > \"$f\" && "
                              "mv \"$f\" \"${f%.tmp}\"\n";
    // Without the execute permission the script could not be started as a handler.
    fs::permissions(handler, fs::perms::owner_all);
    SetUrlHandler(handler.string());
    trace::KeepInMemory(true);
    trace::ClearKept();
    log::SetStderrEnabled(false);
    listener = log::AddListener([this](log::Level level, std::string_view msg) {
      if (level == log::Level::Error) errors.emplace_back(msg);
    });
  }
  void TearDown() override {
    log::RemoveListener(listener);
    log::SetStderrEnabled(true);
    trace::ClearKept();
    trace::KeepInMemory(false);
    // Handler, mode, trace and log settings belong to the process, not to the fixture, so each is
    // put back for the tests that follow.
    SetUrlHandler("xdg-open");
    SetMode(Mode::Headless);
    fs::remove_all(dir);
  }
  /// Records other than log lines.
  std::vector<trace::Record> Records() const {
    std::vector<trace::Record> out;
    for (const auto& r : trace::Kept())
      if (!r.contains("log")) out.push_back(r);
    return out;
  }
  /// What each handler call received, once `count` calls arrived (or a generous wait ended).
  std::vector<std::string> HandlerCalls(size_t count) const {
    // The handler is a process of its own, so its file can appear after OpenUrl has returned. This
    // polls every 2 ms for up to 30 seconds; a count of 0 looks once and returns.
    auto give_up = std::chrono::steady_clock::now() + 30s;
    for (;;) {
      std::vector<std::string> calls;
      for (auto& e : fs::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        // A name still ending in .tmp belongs to a call that is being written and could be read
        // half done.
        if (name.starts_with("call.") && !name.ends_with(".tmp"))
          calls.push_back(ReadFile(e.path()));
      }
      if (calls.size() >= count || std::chrono::steady_clock::now() > give_up) return calls;
      std::this_thread::sleep_for(2ms);
    }
  }
  void ClearCalls() const {
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("call.")) fs::remove(e.path());
  }

  fs::path dir;
  std::vector<std::string> errors;
  int listener = 0;
};

TEST_F(PlatformTest, RefusesAnythingButWebAddressesAndFiles) {
  const std::string refused[] = {
      "-x",
      "--help",
      "",
      "ftp://example.com/a",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=com.example",
      "mailto:a@example.com",
      "http:example.com",
      "https://",
      "https://example.com/a b",
      "https://example.com/\n-x",
      (dir / "missing.png").string(),
      dir.string(),  // a folder is not a file
  };
  // Both modes have to refuse alike, each address with exactly one error line.
  for (Mode mode : {Mode::Headless, Mode::Desktop}) {
    SetMode(mode);
    for (const std::string& address : refused) {
      errors.clear();
      EXPECT_FALSE(OpenUrl(address)) << address;
      ASSERT_EQ(errors.size(), 1u) << address;
      EXPECT_NE(errors[0].find("OpenURL refused"), std::string::npos) << errors[0];
    }
  }
  EXPECT_TRUE(Records().empty());
  // Only the one accepted address reaches the handler.
  ASSERT_TRUE(OpenUrl("https://example.com/"));
  // The loop ended in desktop mode, so this address starts the real handler. The text is the
  // argument count, 1, and then the argument.
  EXPECT_EQ(HandlerCalls(1), std::vector<std::string>{"1\nhttps://example.com/\n"});
}

TEST_F(PlatformTest, HeadlessWritesTraceRecords) {
  // The space is deliberate: an address with a space is refused, but an existing file with one in
  // its name is accepted.
  fs::path shot = dir / "shared img.png";
  std::ofstream(shot) << "png";
  EXPECT_TRUE(OpenUrl("https://example.com/policy"));
  // The scheme matches in upper case too, and the record keeps the address as it was given.
  EXPECT_TRUE(OpenUrl("HTTP://example.com/?a=1&b=2"));
  EXPECT_TRUE(OpenUrl(shot.string()));
  EXPECT_TRUE(
      Share(shot.string(), "Get for free now!", "Velmaro would be proud of you!", "Zentrovo"));
  // The missing file gives the one error line and no record, which leaves three opens and one
  // share.
  EXPECT_FALSE(Share((dir / "none.png").string(), "s", "t", "u"));
  EXPECT_EQ(errors.size(), 1u);

  std::vector<trace::Record> records = Records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0]["open_url"], "https://example.com/policy");
  EXPECT_EQ(records[1]["open_url"], "HTTP://example.com/?a=1&b=2");
  EXPECT_EQ(records[2]["open_url"], shot.string());
  trace::Record share = records[3]["share"];
  // Comparing the dumps checks the whole object, so an extra or missing field fails as well.
  EXPECT_EQ(share.dump(), trace::Record({{"file", shot.string()},
                                         {"subject", "Get for free now!"},
                                         {"text", "Velmaro would be proud of you!"},
                                         {"title", "Zentrovo"}})
                              .dump());
  EXPECT_TRUE(HandlerCalls(0).empty());
}

TEST_F(PlatformTest, DesktopPassesTheAddressAsOneArgumentWithoutAShell) {
  SetMode(Mode::Desktop);
  // Each special character here means something to a shell. If one ran the address, touch would
  // create PWNED in the working folder; ${IFS} stands in for the space an address may not contain.
  const std::string address = "https://example.com/?q=$(touch${IFS}PWNED)&x=`id`;echo|b'\"";
  ASSERT_TRUE(OpenUrl(address));
  EXPECT_EQ(HandlerCalls(1), std::vector<std::string>{"1\n" + address + "\n"});
  EXPECT_FALSE(fs::exists("PWNED"));
  EXPECT_TRUE(Records().empty());

  // Removes the file of the first call, so the next one found must come from Share.
  ClearCalls();
  fs::path shot = dir / "shared img.png";
  std::ofstream(shot) << "png";
  ASSERT_TRUE(Share(shot.string(), "s", "t", "u"));
  // On a desktop only the file is handed on: the count is 1, without subject, text or title.
  EXPECT_EQ(HandlerCalls(1), std::vector<std::string>{"1\n" + shot.string() + "\n"});

  // The address itself is valid, so the failure comes from starting the handler and has its own
  // message.
  SetUrlHandler((dir / "no-such-handler").string());
  errors.clear();
  EXPECT_FALSE(OpenUrl("https://example.com"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot start"), std::string::npos) << errors[0];
}

}  // namespace platform_url_opener_test
}  // namespace engine::platform
