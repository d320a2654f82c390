// The real windowed program under a virtual X display: scripted input draws a stroke, a
// screenshot is taken from the window's renderer, and it must show the game (not blank).
// Xvfb has no GPU rendering, so the window draws with the software renderer unless the user
// names a driver; both must show the game.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

namespace window_smoke_test {

struct DriverCase {
  const char* name;
  const char* env;      ///< put before the command
  bool softwareChosen;  ///< the log says the window draws in software
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }

class WindowSmoke : public ::testing::TestWithParam<DriverCase> {};

TEST_P(WindowSmoke, XvfbRunDrawsAndScreenshotsTheGame) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo_window_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "window.png").string();
  std::ofstream(dir / "in.jsonl")
      << "{\"t\":0.5,\"stroke\":[[-1,1],[0,1.5],[1,1]],\"duration\":0.3}\n"
      << "{\"t\":1.0,\"screenshot\":\"" << shot << "\"}\n"
      << "{\"t\":1.2,\"quit\":true}\n";
  // In the sanitizer build, the display libraries that SDL loads and unloads for a real
  // window leave allocations that the leak checker cannot even name; every headless test
  // still checks our own code for leaks.
  std::string cmd = std::string(GetParam().env) +
                    " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                    "xvfb-run -a -s '-screen 0 800x1000x24' " +
                    std::string(ZENTROVO_BINARY) + " --screen 540x960 --data-dir " +
                    (dir / "data").string() + " --cache-dir " + (dir / "cache").string() +
                    " --input " + (dir / "in.jsonl").string() + " > " + (dir / "log.txt").string() +
                    " 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_EQ(WEXITSTATUS(rc), 0) << std::ifstream(dir / "log.txt").rdbuf();
  // The routine lines of a window run go to the log file in the cache folder, not the terminal.
  auto slurp = [](const std::filesystem::path& f) {
    std::ifstream in(f);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_NE(slurp(dir / "cache" / "zentrovo.log").find("info Load 01"), std::string::npos);
  EXPECT_EQ(slurp(dir / "log.txt").find("Load 01"), std::string::npos);
  EXPECT_EQ(slurp(dir / "cache" / "zentrovo.log").find("drawing in software") != std::string::npos,
            GetParam().softwareChosen);
  SDL_Surface* s = IMG_Load(shot.c_str());
  ASSERT_NE(s, nullptr) << "no screenshot";
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  EXPECT_EQ(rgb->w, 540);
  EXPECT_EQ(rgb->h, 960);
  std::set<uint32_t> colours;
  auto* px = static_cast<unsigned char*>(rgb->pixels);
  for (int y = 0; y < rgb->h; y += 7)
    for (int x = 0; x < rgb->w; x += 7) {
      unsigned char* p = px + y * rgb->pitch + x * 3;
      colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
    }
  EXPECT_GT(colours.size(), 20u) << "the window shows the game, not a blank screen";
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(s);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, WindowSmoke,
    ::testing::Values(DriverCase{"ChosenForTheDisplay", "", true},
                      DriverCase{"NamedByTheUser", "SDL_RENDER_DRIVER=opengl", false}),
    [](const ::testing::TestParamInfo<DriverCase>& i) { return std::string(i.param.name); });

}  // namespace window_smoke_test
