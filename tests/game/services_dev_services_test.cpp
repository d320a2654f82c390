// `make play SERVICES=1`'s wrapper: the dev services answer while the command runs (remote
// configuration with the promotion list), the command's status is the status, and the
// services it started are gone afterwards.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/loopback_port.h"

namespace services_dev_services_test {

// Runs the wrapper script as a child shell command and checks from outside what it leaves behind.
// One free loopback port ties the steps together: it goes to the wrapper through the environment,
// into the URL the wrapped command fetches, and to the connection probe made after the wrapper
// returns. The first run proves that the services were up during the command, the second that the
// command's own status comes through.
int FreePort() { return testing_support::FreeLoopbackPort(); }

// A TCP connect to loopback is the whole probe: it succeeds when something listens on the port,
// and no HTTP request is sent.
bool Answers(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

TEST(DevServices, TheWrapperRunsTheCommandWithTheServicesUpAndStopsThem) {
  if (std::system("command -v python3 > /dev/null 2>&1 && command -v ffmpeg > /dev/null 2>&1"))
    GTEST_SKIP() << "python3 or ffmpeg missing (install-deps installs ffmpeg)";
  auto dir = std::filesystem::temp_directory_path() /
             ("zentrovo_devservices_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  int port = FreePort();
  std::string url = "http://127.0.0.1:" + std::to_string(port);
  std::string wrapper = "DEV_SERVICES_PORT=" + std::to_string(port) +
                        " DEV_SERVICES_ARGS='--video-dir " + (dir / "videos").string() + "' " +
                        ZENTROVO_SOURCE_DIR + "/tools/dev-services/with-dev-services ";
  // This command runs inside the wrapper, so a zero status already means the configuration was
  // served while the command was alive.
  std::string fetch =
      "python3 -c \"import sys, urllib.request; sys.stdout.write(urllib.request."
      "urlopen('" +
      url + "/config.json').read().decode())\" > " + (dir / "config.json").string();
  ASSERT_EQ(WEXITSTATUS(std::system((wrapper + fetch).c_str())), 0);
  std::ifstream in(dir / "config.json");
  std::string config(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(config.find("\"ad_inhouse\": \"1-" + url + "/videos/comet.mp4-"), std::string::npos)
      << config;
  EXPECT_FALSE(Answers(port)) << "the services outlived the command";

  // A status of 3 cannot be mistaken for success or for a general failure of 1.
  EXPECT_EQ(WEXITSTATUS(std::system((wrapper + "sh -c 'exit 3'").c_str())), 3);
  EXPECT_FALSE(Answers(port));
  std::filesystem::remove_all(dir);
}

}  // namespace services_dev_services_test
