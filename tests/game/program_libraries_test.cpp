// What the program maps at start: FFmpeg, libcurl and SDL_mixer, with the dozens of codec,
// TLS, directory and synthesiser libraries behind them, are loaded only by the runs that play
// a video, read an unusual sound file, make a web request or open a sound device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace program_libraries_test {

/// The dynamic loader's report of the objects a headless run of `args` loads.
std::string LoadedObjects(const std::string& args) {
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo_libs_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string log = (dir / "ld.txt").string();
  std::string cmd = "LD_DEBUG=files LD_DEBUG_OUTPUT=" + log + " " + ZENTROVO_BINARY +
                    " --headless --data-dir " + (dir / "data").string() + " --cache-dir " +
                    (dir / "cache").string() + " " + args + " > /dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
  std::string all;
  // The loader writes one file per process, named after the given path and the pid.
  for (auto& f : std::filesystem::directory_iterator(dir))
    if (f.path().filename().string().rfind("ld.txt", 0) == 0) {
      std::ifstream in(f.path());
      all.append(std::istreambuf_iterator<char>(in), {});
    }
  std::filesystem::remove_all(dir);
  return all;
}

TEST(ProgramLibraries, AHeadlessStartLoadsNoMediaNetworkOrMixerLibrary) {
  std::string loaded = LoadedObjects("--frames 30");
  ASSERT_NE(loaded.find("file=libSDL2-2.0"), std::string::npos) << "the loader reported nothing";
  for (const char* lib : {"libavformat", "libavcodec", "libswscale", "libcurl", "libssl",
                          "libSDL2_mixer", "libfluidsynth"})
    EXPECT_EQ(loaded.find(std::string("file=") + lib), std::string::npos) << lib;
}

}  // namespace program_libraries_test
