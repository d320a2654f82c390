// The program on a desktop session bus: a window run shows a push message as a desktop
// notification (the bus carries the Notify call with its title and body) and logs it; a
// headless run with the same bus only logs it.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/net_notify_bus.h"
#include "tests/engine/net_push_server.h"
#include "tests/support/game_run.h"

namespace services_desktop_notify_test {

std::string Slurp(const std::filesystem::path& f) {
  std::ifstream in(f);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Runs the program in a window with a push message scripted at 0.3 s, on the bus; returns
/// its status.
int RunWithPush(const std::filesystem::path& dir, const std::string& bus,
                const std::string& pushServer) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "config.json")
      << R"({"pushServer":")" << pushServer << R"(","pushTopic":"news"})";
  std::ofstream(dir / "in.jsonl")
      << R"({"t":0.3,"push":{"id":"n1","topic":"news","title":"New levels","message":"Ten more"}})"
      << "\n"
      << R"({"t":2.5,"quit":true})"
      << "\n";
  std::string program = std::string(ZENTROVO_BINARY) + " --screen 540x960 --config " +
                        (dir / "config.json").string() + " --data-dir " + (dir / "data").string() +
                        " --cache-dir " + (dir / "cache").string() + " --input " +
                        (dir / "in.jsonl").string();
  // The display libraries of a real window leave allocations the leak checker cannot name.
  std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS='" +
                    bus + "' " + "xvfb-run -a -s '-screen 0 600x1000x24' " + program + " > " +
                    (dir / "out.txt").string() + " 2>&1";
  return WEXITSTATUS(std::system(cmd.c_str()));
}

class DesktopNotify : public ::testing::Test {
 protected:
  void SetUp() override {
    if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed (install-deps)";
    if (!dlopen("libnotify.so.4", RTLD_LAZY))
      GTEST_SKIP() << "libnotify.so.4 is not installed (install-deps installs libnotify4)";
    ASSERT_TRUE(bus.serving());
    dir = std::filesystem::temp_directory_path() / ("zentrovo_notify_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  test::NotificationBus bus;
  test::PushServer server;
  std::filesystem::path dir;
};

TEST_F(DesktopNotify, AWindowRunShowsThePushMessageOnTheDesktop) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (install-deps installs it)";
  ASSERT_EQ(RunWithPush(dir, bus.address(), server.Url()), 0) << Slurp(dir / "out.txt");
  // The call is made, and answered, before the program ends.
  auto calls = bus.Calls();
  ASSERT_EQ(calls.size(), 1u) << Slurp(dir / "cache" / "zentrovo.log");
  EXPECT_EQ(calls[0].app, "Zentrovo");
  EXPECT_EQ(calls[0].summary, "New levels");
  EXPECT_EQ(calls[0].body, "Ten more");
  std::string log = Slurp(dir / "cache" / "zentrovo.log");
  for (const char* line : {"info Received a new message", "info title: New levels"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("Desktop notification"), std::string::npos) << log;
}

TEST_F(DesktopNotify, AHeadlessRunOnlyLogsIt) {
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  {
    testing_support::GameRun run;
    run.config = R"({"pushServer":")" + server.Url() + R"(","pushTopic":"news"})";
    run.input = {R"({"t":0.1,"push":{"topic":"news","title":"New levels","message":"Ten more"}})"};
    ASSERT_TRUE(run.Run(0.2));
    // The message waits for the push set-up, which waits for the local server.
    for (int i = 0; i < 5000 && !run.HasLog("title: New levels"); ++i) {
      run.RunMore(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(run.HasLog("title: New levels"));
  }  // the session's end shows whatever a notifier still held
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_TRUE(bus.Calls().empty());
}

}  // namespace services_desktop_notify_test
