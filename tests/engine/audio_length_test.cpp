// Sound lengths read from file headers: the same figure FFmpeg gives for the formats the
// readers take, bit for bit, and no figure (so FFmpeg is asked) for anything they do not
// follow.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_length.h"
#include "engine/video/av_library.h"

namespace engine {
namespace audio_length_test {

namespace fs = std::filesystem;

/// FFmpeg's length of the file's audio stream, the way the game probed it before.
double FfmpegLength(const std::string& file) {
  const AvLibrary* av = AvLibrary::Get();
  // Every failure in this function ends in -1, which no real length equals, so a test comparing
  // against it fails instead of passing unnoticed.
  if (!av) return -1;
  AVFormatContext* fmt = nullptr;
  // A failed open leaves no context behind, so there is nothing to close on this path.
  if (av->avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) return -1;
  int stream = av->av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  double seconds = -1;
  // The duration counts units of the stream's time base: 11025 units of 1/22050 s are 0.5 s. It is
  // multiplied by the base as a double, and the tests compare the result exactly, so a differently
  // rounded formula could miss by the last bit.
  if (stream >= 0 && fmt->streams[stream]->duration != AV_NOPTS_VALUE)
    seconds = static_cast<double>(fmt->streams[stream]->duration) *
              av_q2d(fmt->streams[stream]->time_base);
  av->avformat_close_input(&fmt);
  return seconds;
}

// One chunk for WriteRiff. The id goes into the file as it stands, without padding, so it must
// have exactly four characters, as in "fmt " with its trailing space.
struct Chunk {
  std::string id;
  std::vector<char> body;
};

// The lowest `bytes` bytes of `v`, least significant first, as RIFF stores its numbers: Le(22050,
// 2) gives 0x22, 0x56.
std::vector<char> Le(uint32_t v, int bytes) {
  std::vector<char> out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// The 16-byte body of a "fmt " chunk: tag, channels, rate, bytes per second, bytes per frame and
// bits per sample. Format(1, 2, 22050, 16) gives 88200 bytes per second and 4 per frame. Divisions
// round down, so 4-bit mono is written with 0 bytes per frame.
std::vector<char> Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  std::vector<char> f;
  for (auto part : {Le(tag, 2), Le(channels, 2), Le(rate, 4), Le(rate * channels * bits / 8, 4),
                    Le(channels * bits / 8, 2), Le(bits, 2)})
    f.insert(f.end(), part.begin(), part.end());
  return f;
}

/// A RIFF WAVE file of the given chunks; `dataSize` overrides the size written for "data".
void WriteRiff(const fs::path& file, const std::vector<Chunk>& chunks, int64_t dataSize = -1) {
  // The form type is part of the body because the RIFF size counts it; the eight bytes of "RIFF"
  // and the size itself are not counted.
  std::vector<char> body = {'W', 'A', 'V', 'E'};
  for (auto& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    auto size = Le(c.id == "data" && dataSize >= 0 ? static_cast<uint32_t>(dataSize)
                                                   : static_cast<uint32_t>(c.body.size()),
                   4);
    body.insert(body.end(), size.begin(), size.end());
    body.insert(body.end(), c.body.begin(), c.body.end());
    // The padding byte is not included in the chunk's own size but does count in the RIFF size: a
    // 7-byte body is written as size 7 followed by eight bytes, so the next chunk starts at an
    // even offset.
    if (c.body.size() % 2) body.push_back(0);
  }
  std::ofstream out(file, std::ios::binary);
  out.write("RIFF", 4);
  auto size = Le(static_cast<uint32_t>(body.size()), 4);
  out.write(size.data(), 4);
  out.write(body.data(), static_cast<std::streamsize>(body.size()));
}

// One temporary folder serves the whole suite and goes away with it. The process id in its name
// keeps test processes running at the same time apart. The tests share it, so their file names
// must not clash.
class SoundLengthTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("zentrovo_length_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string File(const std::string& name) { return (dir_ / name).string(); }
  // Needs the ffmpeg program on the path. A failed ASSERT here returns from this helper only; the
  // calling test is marked failed but runs on.
  static void Ffmpeg(const std::string& args) {
    std::string cmd = "ffmpeg -v error -y " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  static inline fs::path dir_;
};

TEST_F(SoundLengthTest, TheGameSoundsReadAsFfmpegReadsThem) {
  int files = 0;
  for (auto& entry : fs::directory_iterator(AudioClip::AssetRoot() + "/sounds")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".wav" && ext != ".ogg") continue;
    ++files;
    std::optional<double> read = ReadSoundLength(entry.path().string());
    ASSERT_TRUE(read.has_value()) << entry.path();
    EXPECT_EQ(*read, FfmpegLength(entry.path().string())) << entry.path();
  }
  // Without this, an empty folder would pass, since the loop would have checked nothing.
  EXPECT_GT(files, 10);
}

TEST_F(SoundLengthTest, EncodedFilesReadAsFfmpegReadsThem) {
  // Rates, channel counts and lengths whose sample counts do not divide evenly, through
  // FFmpeg's PCM writer, libvorbis and its own Vorbis encoder.
  struct Case {
    const char* name;
    const char* make;
  } cases[] = {
      {"a.wav", "-f lavfi -i sine=sample_rate=22050:duration=1.37 -ac 1"},
      {"b.wav", "-f lavfi -i sine=sample_rate=44100:duration=0.1 -ac 2"},
      {"c.wav", "-f lavfi -i sine=sample_rate=8000:duration=3.3 -ac 2 -c:a pcm_u8"},
      {"a.ogg", "-f lavfi -i sine=sample_rate=22050:duration=17.3 -ac 1 -c:a libvorbis"},
      {"b.ogg", "-f lavfi -i sine=sample_rate=48000:duration=0.5 -ac 2 -c:a libvorbis"},
      {"c.ogg", "-f lavfi -i sine=sample_rate=44100:duration=2.9 -ac 2 -c:a vorbis -strict -2"},
  };
  for (auto& c : cases) {
    Ffmpeg(std::string(c.make) + " " + File(c.name));
    std::optional<double> read = ReadSoundLength(File(c.name));
    ASSERT_TRUE(read.has_value()) << c.name;
    // Exact equality is intended: the header reader must reproduce FFmpeg's double, not just come
    // close.
    EXPECT_EQ(*read, FfmpegLength(File(c.name))) << c.name;
  }
}

TEST_F(SoundLengthTest, HeadersTheReadersDoNotFollowGiveNoFigure) {
  const std::vector<char> samples(4000, 0);
  WriteRiff(
      File("list_first.wav"),
      {{"fmt ", Format(1, 2, 22050, 16)}, {"LIST", std::vector<char>(7, 'x')}, {"data", samples}});
  WriteRiff(File("float.wav"), {{"fmt ", Format(3, 1, 8000, 32)}, {"data", samples}});
  // Other chunks may come first, padded to an even length; the figure is still the data's.
  EXPECT_EQ(ReadSoundLength(File("list_first.wav")), 4000.0 / 4 * (1.0 / 22050));
  // Tag 3 is floating-point PCM: 4000 bytes at 4 per mono frame are 1000 frames, or 0.125 s at
  // 8000 Hz.
  EXPECT_EQ(ReadSoundLength(File("float.wav")), 1000 * (1.0 / 8000));

  // The written files each break one expectation: a compressed format, a data size of 9000 with
  // only 4000 bytes present, data ahead of its format, no data at all, and samples of 12 bits,
  // which do not fill whole bytes.
  WriteRiff(File("adpcm.wav"), {{"fmt ", Format(2, 1, 22050, 4)}, {"data", samples}});
  WriteRiff(File("cut.wav"), {{"fmt ", Format(1, 1, 22050, 16)}, {"data", samples}}, 9000);
  WriteRiff(File("data_first.wav"), {{"data", samples}, {"fmt ", Format(1, 1, 22050, 16)}});
  WriteRiff(File("no_data.wav"), {{"fmt ", Format(1, 1, 22050, 16)}});
  WriteRiff(File("odd_bits.wav"), {{"fmt ", Format(1, 1, 22050, 12)}, {"data", samples}});
  // The extension alone must not decide: this is a valid Ogg file, but its stream is Opus and not
  // Vorbis.
  Ffmpeg("-f lavfi -i sine=duration=1 -c:a libopus " + File("opus.ogg"));
  Ffmpeg("-f lavfi -i sine=duration=1 " + File("sine.flac"));
  std::ofstream(File("noise.wav")) << "RIFF but nothing else";
  // Opening the stream is enough to create a file of zero bytes.
  std::ofstream(File("empty.ogg"));
  // An Ogg file cut in the middle of a page.
  Ffmpeg("-f lavfi -i sine=duration=3 -c:a libvorbis " + File("cut.ogg"));
  fs::resize_file(File("cut.ogg"), fs::file_size(File("cut.ogg")) - 100);
  for (const char* name :
       {"adpcm.wav", "cut.wav", "data_first.wav", "no_data.wav", "odd_bits.wav", "opus.ogg",
        "sine.flac", "noise.wav", "empty.ogg", "cut.ogg", "absent.wav"})
    EXPECT_FALSE(ReadSoundLength(File(name)).has_value()) << name;
}

}  // namespace audio_length_test
}  // namespace engine
