// The windowed program on a desktop: without a display it says so and ends instead of
// running invisibly, and under a virtual display a share that no application can take
// shows where the picture was saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/share_note.h"

namespace window_desktop_test {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& f) {
  std::ifstream in(f);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

fs::path TempDir(const std::string& name) {
  fs::path d =
      fs::temp_directory_path() / ("zentrovo_desktop_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(WindowDesktop, NoDisplayEndsWithStatusTwoAndSaysSo) {
  fs::path dir = TempDir("nodisplay");
  // `timeout` turns the old behaviour, running invisibly for ever, into a failure.
  std::string cmd =
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
      "timeout 20 " +
      std::string(ZENTROVO_BINARY) + " --data-dir " + (dir / "data").string() + " --cache-dir " +
      (dir / "cache").string() + " > " + (dir / "out").string() + " 2> " + (dir / "err").string();
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(WEXITSTATUS(rc), 2);
  const std::string err = Slurp(dir / "err");
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("use --headless"), std::string::npos) << err;
  // One line of ours (system libraries may add their own warnings).
  EXPECT_EQ(Count(err, "zentrovo: "), 1u) << err;
  fs::remove_all(dir);
}

TEST(WindowDesktop, ShareWithoutAnApplicationSaysWhereThePictureIs) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  fs::path dir = TempDir("share");
  // Level 3 won by its hint; Share once the popup's buttons are in.
  std::ofstream(dir / "in.jsonl") << "{\"t\":1,\"stroke\":\"hint\",\"duration\":0.5}\n"
                                  << "{\"t\":8,\"tap\":\"WinPopup/Share\"}\n"
                                  << "{\"t\":9,\"snapshot\":\"after share\"}\n"
                                  << "{\"t\":9.1,\"quit\":true}\n";
  {
    // A stored game at level 3, so the run goes straight into it.
    std::string prefs = std::string(ZENTROVO_BINARY) + " prefs set CurrentLevelKey 3 --data-dir " +
                        (dir / "data").string() + " > /dev/null && " +
                        std::string(ZENTROVO_BINARY) + " prefs set LastLevelKey 3 --data-dir " +
                        (dir / "data").string() + " > /dev/null";
    ASSERT_EQ(std::system(prefs.c_str()), 0);
  }
  // A PATH without xdg-open: the desktop has no share target.
  fs::create_directories(dir / "bin");
  std::string cmd =
      "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
      "'-screen 0 800x1000x24' env PATH=" +
      (dir / "bin").string() + " " + std::string(ZENTROVO_BINARY) +
      " --screen 540x960 --data-dir " + (dir / "data").string() + " --cache-dir " +
      (dir / "cache").string() + " --input " + (dir / "in.jsonl").string() + " --trace " +
      (dir / "trace.jsonl").string() + " > " + (dir / "log").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_EQ(WEXITSTATUS(rc), 0) << Slurp(dir / "log");
  const std::string trace = Slurp(dir / "trace.jsonl");
  const std::string picture = (dir / "cache" / "shared img.png").string();
  EXPECT_TRUE(fs::is_regular_file(picture));
  const std::string shown = ShareNote::Text(picture);
  size_t snap = trace.find("\"snapshot\":\"after share\"");
  ASSERT_NE(snap, std::string::npos) << trace;
  size_t lineEnd = trace.find('\n', snap);
  EXPECT_NE(trace.substr(snap, lineEnd - snap).find(shown), std::string::npos)
      << "the popup shows the message: " << trace.substr(snap, lineEnd - snap);
  fs::remove_all(dir);
}

}  // namespace window_desktop_test
