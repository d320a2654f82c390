// Decoding the cross-promotion clip size (320x240 H.264, 30 fps) frame by frame, looping.
// Goal: one frame, decoded and converted to RGBA, in at most 2 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"

namespace {

/// Makes the clip once per run with the ffmpeg program; "" when that fails.
const std::string& Clip() {
  static const std::string path = [] {
    auto dir = std::filesystem::temp_directory_path() /
               ("zentrovo_bench_video_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "clip.mp4").string();
    std::string cmd =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=30 -t 2 "
        "-pix_fmt yuv420p " +
        file;
    return std::system(cmd.c_str()) == 0 ? file : std::string();
  }();
  return path;
}

void Run(benchmark::State& state, bool convert) {
  engine::VideoDecoder dec;
  if (Clip().empty() || !dec.Open(Clip())) {
    state.SkipWithError("no test clip (the ffmpeg program makes it)");
    return;
  }
  std::vector<uint8_t> rgba;
  for (auto _ : state) {
    if (!dec.DecodeNext()) {
      state.SkipWithError("decoding failed");
      return;
    }
    if (convert) dec.ConvertTo(rgba);
    benchmark::DoNotOptimize(rgba.data());
  }
  state.counters["loops"] = dec.loops();
}

void BM_DecodeFrameToRgba(benchmark::State& state) { Run(state, true); }
void BM_DecodeFrameOnly(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_DecodeFrameToRgba)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeFrameOnly)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!Clip().empty()) std::filesystem::remove_all(std::filesystem::path(Clip()).parent_path());
  return 0;
}
