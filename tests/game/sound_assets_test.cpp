// Every shipped clip is audible and of a sane length. A voice rendered to silence or an
// empty file is still a valid WAV, so nothing else would notice it before a player does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_assets_test {

namespace fs = std::filesystem;

struct ClipSignal {
  double seconds = 0;
  double peakDb = -200;  ///< loudest sample, dB below full scale
  double loudShare = 0;  ///< share of the length within 30 dB of the peak's envelope
};

double Db(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

/// Decodes `path` through the mixer (the same decoder the game plays it with) and measures it.
ClipSignal Measure(const fs::path& path, int frequency, int channels) {
  ClipSignal s;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) return s;
  const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
  const size_t count = chunk->alen / sizeof(int16_t);
  s.seconds = static_cast<double>(count) / channels / frequency;
  int peak = 0;
  for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  s.peakDb = Db(peak / 32768.0);
  // Loud share over 10 ms windows: a clip that is a click followed by silence fails it.
  const size_t window = std::max<size_t>(1, static_cast<size_t>(frequency * channels / 100));
  size_t windows = 0, loud = 0;
  for (size_t start = 0; start < count; start += window, ++windows) {
    int windowPeak = 0;
    for (size_t i = start; i < std::min(count, start + window); ++i)
      windowPeak = std::max(windowPeak, std::abs(static_cast<int>(samples[i])));
    if (Db(windowPeak / 32768.0) > s.peakDb - 30) ++loud;
  }
  s.loudShare = windows ? static_cast<double>(loud) / windows : 0;
  Mix_FreeChunk(chunk);
  return s;
}

struct Bounds {
  double minSeconds, maxSeconds;
};

TEST(SoundAssetsTest, EveryShippedClipHasSignal) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  Mix_Init(MIX_INIT_OGG);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
  ASSERT_EQ(format, AUDIO_S16SYS);

  std::vector<fs::path> clips;
  for (const auto& entry : fs::directory_iterator(fs::path(ZENTROVO_ASSET_DIR) / "sounds")) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".wav" || ext == ".ogg") clips.push_back(entry.path());
  }
  std::sort(clips.begin(), clips.end());
  ASSERT_FALSE(clips.empty());

  const Bounds effect{0.05, 5}, music{5, 120};
  std::printf("%-20s %8s %9s %6s\n", "clip", "seconds", "peak dB", "loud");
  for (const fs::path& clip : clips) {
    const Bounds b = clip.extension() == ".ogg" ? music : effect;
    const ClipSignal s = Measure(clip, frequency, channels);
    std::printf("%-20s %8.2f %9.1f %5.0f%%\n", clip.filename().c_str(), s.seconds, s.peakDb,
                s.loudShare * 100);
    SCOPED_TRACE(clip.filename().string());
    EXPECT_GE(s.seconds, b.minSeconds) << "too short or undecodable";
    EXPECT_LE(s.seconds, b.maxSeconds);
    EXPECT_GT(s.peakDb, -20.0) << "no audible signal";
    EXPECT_GT(s.loudShare, 0.2) << "mostly silence";
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace sound_assets_test
