// Video: decoding a 2 s, 30 fps H.264 clip (with B-frames) into RGBA, looping it, playing it
// in game time, and surviving files that do not decode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "tests/engine/error_lines.h"

namespace engine {
namespace video_test {

namespace fs = std::filesystem;

// Makes the input files once for each suite that uses the fixture: one good clip, and three
// damaged files of which two owe nothing to the clip. VideoPlayerTest inherits the same set-up and
// so gets its own fresh files, after this suite has removed the old ones or before it makes them.
class VideoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's directory,
    // which matters because the tear-down deletes it whole.
    dir_ = fs::temp_directory_path() / ("zentrovo_video_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    clip_ = (dir_ / "clip.mp4").string();
    std::string cmd =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=30 -t 2 "
        "-pix_fmt yuv420p " +
        clip_;
    // A fatal failure here returns at once, so no truncated file is cut from a clip that was never
    // made.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the ffmpeg program makes the test clip";

    std::ifstream in(clip_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // ffmpeg writes an MP4's index after the picture data unless told otherwise, so the first half
    // of the file has lost it.
    std::ofstream(dir_ / "truncated.mp4", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // The temporary stream opens and closes at once, which leaves a file of zero bytes.
    std::ofstream(dir_ / "empty.mp4", std::ios::binary);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string noise(20000, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    std::ofstream(dir_ / "noise.mp4", std::ios::binary) << noise;
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string File(const std::string& name) { return (dir_ / name).string(); }

  static inline fs::path dir_;
  static inline std::string clip_;
};

TEST_F(VideoTest, DecodesEveryFrameAndLoopsToTheSamePicture) {
  VideoDecoder dec;
  ASSERT_TRUE(dec.Open(clip_));
  EXPECT_EQ(dec.width(), 320);
  EXPECT_EQ(dec.height(), 240);
  EXPECT_NEAR(dec.frameDuration(), 1.0 / 30, 1e-9);

  std::vector<uint8_t> first, middle, again;
  int frames = 0;
  double lastTime = -1;
  // The count of passes goes up on the call that wraps round. The 181st successful decode is
  // already the first picture of a fourth pass, so the break leaves it out and the total stays at
  // 3 x 60 = 180.
  while (dec.loops() < 3) {
    ASSERT_TRUE(dec.DecodeNext()) << "frame " << frames;
    if (dec.loops() == 3) break;
    // Time runs on across the loop and does not fall back to 0: frame 60, the first of the second
    // pass, is expected at 60 / 30 = 2 s.
    EXPECT_NEAR(dec.time(), frames / 30.0, 1e-6) << "frame " << frames;
    EXPECT_GT(dec.time(), lastTime);
    lastTime = dec.time();
    if (frames == 0) {
      ASSERT_TRUE(dec.ConvertTo(first));
    }
    // Frame 30 is one second into the first pass and frame 60 opens the second, so the first must
    // differ from the opening picture and the other must equal it byte for byte.
    if (frames == 30) {
      ASSERT_TRUE(dec.ConvertTo(middle));
    }
    if (frames == 60) {
      ASSERT_TRUE(dec.ConvertTo(again));
    }
    ++frames;
  }
  EXPECT_EQ(frames, 180) << "60 frames in each of 3 passes";
  ASSERT_EQ(first.size(), 320u * 240u * 4u);
  EXPECT_EQ(first, again) << "the second pass starts at the first picture";
  EXPECT_NE(first, middle);
  EXPECT_EQ(first[3], 255) << "opaque";
}

// The end is a lasting state: DecodeNext() keeps returning false until Rewind(), after which the
// first frame comes again at time 0.
TEST_F(VideoTest, WithoutLoopingTheStreamEnds) {
  VideoDecoder dec;
  dec.looping = false;
  ASSERT_TRUE(dec.Open(clip_));
  int frames = 0;
  while (dec.DecodeNext()) ++frames;
  EXPECT_EQ(frames, 60);
  EXPECT_FALSE(dec.DecodeNext());
  dec.Rewind();
  ASSERT_TRUE(dec.DecodeNext());
  EXPECT_EQ(dec.time(), 0);
}

TEST_F(VideoTest, FilesThatDoNotDecodeAreErrorsNotCrashes) {
  // The set-up never creates absent.mp4, so that name covers a path with no file behind it.
  for (const char* name : {"noise.mp4", "truncated.mp4", "empty.mp4", "absent.mp4"}) {
    ErrorLines errors;
    VideoDecoder dec;
    std::vector<uint8_t> rgba;
    // Open() may accept or refuse a damaged file; both are allowed as long as decoding then ends.
    // The limit of 1000 frames turns an endless loop into a failed check and not a hung test.
    bool opened = dec.Open(File(name));
    // Whatever opens must stop with an error instead of looping over nothing.
    int frames = 0;
    while (opened && frames < 1000 && dec.DecodeNext()) ++frames;
    EXPECT_LT(frames, 1000) << name;
    EXPECT_FALSE(dec.DecodeNext()) << name;
    EXPECT_FALSE(dec.ConvertTo(rgba)) << name;
    ASSERT_FALSE(errors.lines.empty()) << name;
    // The first line logged has to name the file, so that a reader of the log can tell which video
    // is broken.
    EXPECT_NE(errors.lines[0].find(name), std::string::npos) << errors.lines[0];
  }
}

class VideoPlayerTest : public VideoTest {
 protected:
  void SetUp() override {
    player = scene.CreateObject("tv")->AddComponent<VideoPlayer>();
    player->url = clip_;
  }
  // Only deltaTime is set, while the clock's time and frame count stay as they were, so the player
  // has to add up its play time from the steps.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene.clock.deltaTime = 1.f / 60;
      scene.RunStarts();
      scene.RunUpdate();
    }
  }
  Scene scene;
  VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, ShowsFramesOnGameTimeAndLoops) {
  player->isLooping = true;
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frameWidth(), 320);
  EXPECT_EQ(player->frameHeight(), 240);
  EXPECT_EQ(player->frame().size(), 320u * 240u * 4u);
  EXPECT_EQ(player->frameVersion(), 1) << "the first frame shows at once";

  long long start = player->frameVersion();
  Frames(1);
  EXPECT_EQ(player->frameVersion(), start) << "a 30 fps frame lasts two 60 fps frames";
  Frames(1);
  EXPECT_EQ(player->frameVersion(), start + 1);

  // With the two frames above this makes 360 steps of 1/60 s, or 6 s. That is 180 video frames
  // after the first, so the version goes from 1 to 181.
  Frames(358);  // 6 s: three passes
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->loops(), 3);
  EXPECT_EQ(player->frameVersion() - start, 180);
  player->Play();  // already playing: goes on
  // The tolerance leaves room for the rounding of 360 added float steps. A restart would give 0.
  EXPECT_NEAR(player->playTime(), 6.0, 1e-4);
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsOnTheLastFrame) {
  player->Play();
  // 119 steps are 1.983 s, just short of the clip's 2 s; the next one reaches the end. The version
  // is then 60, one for each frame of the clip.
  Frames(119);
  EXPECT_TRUE(player->isPlaying());
  Frames(1);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frameVersion(), 60);
  EXPECT_EQ(player->frameWidth(), 320) << "the last frame stays";

  player->Play();  // from the start again
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->playTime(), 0);
}

TEST_F(VideoPlayerTest, ABrokenFileLeavesABlankFrame) {
  player->isLooping = true;
  player->Play();
  Frames(10);
  // Made after the good clip has played, so the single line expected below belongs to the noise
  // file alone.
  ErrorLines errors;
  player->url = File("noise.mp4");
  Frames(1);
  EXPECT_FALSE(player->isPlaying()) << "a new address stops the old video";
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frameWidth(), 0);
  EXPECT_TRUE(player->frame().empty());
  EXPECT_EQ(errors.lines.size(), 1u);
  Frames(5);

  // A file address with a scheme must play like the plain path, and the failure before it must not
  // keep the player from starting again.
  player->url = "file://" + clip_;
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frameWidth(), 320);
}

}  // namespace video_test
}  // namespace engine
