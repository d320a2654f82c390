// Sounds without a device: clip lengths from the files, play state in game time, one-shots,
// volumes, observers and what reaches the output.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "tests/engine/error_lines.h"

namespace engine {
namespace audio_source_test {

namespace fs = std::filesystem;

/// Writes a 16-bit PCM WAV of `seconds` of a quiet square wave.
void WriteWav(const fs::path& file, double seconds, int rate, int channels) {
  // The fraction of a frame is dropped; 0.5 s at 22050 Hz is exactly 11025 frames.
  auto frames = static_cast<uint32_t>(seconds * rate);
  // Two bytes per sample: half.wav holds 11025 * 1 * 2 = 22050 bytes, quarter.wav 11025 * 2 * 2 =
  // 44100.
  uint32_t bytes = frames * static_cast<uint32_t>(channels) * 2;
  std::ofstream out(file, std::ios::binary);
  // Both writers copy the number as it lies in memory, which matches the little-endian WAV layout
  // only on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The 36 bytes besides the samples are "WAVE" (4), the format chunk with its header (8 + 16) and
  // the header of the data chunk (8).
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint16_t>(channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // `i` counts samples across all channels, so the level flips every 50 samples: 0 to 49 are
  // -2000, 50 to 99 are 2000. In stereo that is every 25 frames, with both channels equal.
  for (uint32_t i = 0; i < frames * static_cast<uint32_t>(channels); ++i)
    u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

/// Records what the audio system sends to the output.
struct RecordingOutput : AudioOutput {
  // One call to the output, in the order received. `voice` ties a stop or a volume change to its
  // start; a stop is recorded with volume 0.
  struct Call {
    std::string what;
    int voice;
    float volume;
  };
  std::vector<Call> calls;
  void Start(int voice, const AudioClip& clip, float volume, bool loop) override {
    calls.push_back({"start " + clip.name() + (loop ? " loop" : ""), voice, volume});
  }
  void SetVolume(int voice, float volume) override { calls.push_back({"volume", voice, volume}); }
  void Stop(int voice) override { calls.push_back({"stop", voice, 0}); }
  // Matches the whole text, so "start half" does not count the starts recorded as "start half
  // loop".
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& c : calls) n += c.what == what;
    return n;
  }
};

// Runs a scene's audio system with a recording output in place of a device, on sound files of
// known length. Each test gets a fresh scene with one source holding the 0.5 s clip, while the
// files are written once for the suite.
class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = fs::temp_directory_path() / ("zentrovo_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    WriteWav(dir_ / "half.wav", 0.5, 22050, 1);
    WriteWav(dir_ / "quarter.wav", 0.25, 44100, 2);
    WriteWav(dir_ / "long.wav", 2.0, 22050, 1);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static std::string File(const std::string& name) { return (dir_ / name).string(); }

  void SetUp() override {
    // The device is process-wide, so a test that left it open would be noticed here, and the test
    // body would not run.
    ASSERT_FALSE(AudioDevice::IsOpen());
    AudioSystem::Of(scene).SetOutput(&output);
    object = scene.CreateObject("speaker");
    source = object->AddComponent<AudioSource>();
    source->clip = AudioClip::Load(File("half.wav"));
  }

  // Advances the game by `n` frames of 1/60 s without waiting. The audio update comes last and
  // gets the same time step as the scene, so sounds started during a frame's update are already
  // known to it.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      scene.clock.deltaTime = 1.f / 60;
      scene.RunStarts();
      scene.RunUpdate();
      AudioSystem::Of(scene).Update(scene.clock.deltaTime);
    }
  }

  static inline fs::path dir_;
  // Declared before the scene, and therefore destroyed after it: the audio system holds a pointer
  // to this output, which must stay valid while the scene goes down.
  RecordingOutput output;
  Scene scene;
  GameObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, ClipLengthComesFromTheFile) {
  // Both conversions start from long.wav and name their result without a folder, which is why the
  // command first changes into the test folder.
  for (const char* made : {"-c:a libvorbis long.ogg", "-c:a pcm_s24le long24.wav"}) {
    std::string cmd = "ffmpeg -v error -y -i " + File("long.wav") + " " + made;
    ASSERT_EQ(std::system(("cd " + dir_.string() + " && " + cmd).c_str()), 0) << cmd;
  }
  // 24-bit samples come with an extensible header, which FFmpeg reads, loaded for it.
  struct Case {
    std::string file;
    double seconds;
  } cases[] = {{"half.wav", 0.5},
               {"quarter.wav", 0.25},
               {"long.wav", 2.0},
               {"long.ogg", 2.0},
               {"long24.wav", 2.0}};
  for (auto& c : cases) {
    AudioClip clip = AudioClip::Load(File(c.file));
    ASSERT_TRUE(clip) << c.file;
    EXPECT_NEAR(clip.length(), c.seconds, 1e-3) << c.file;
  }
  // Loading the same path again must give a clip equal to the one the fixture loaded in SetUp.
  EXPECT_EQ(AudioClip::Load(File("half.wav")), source->clip) << "one clip per file";
  EXPECT_EQ(source->clip.name(), "half");
}

TEST_F(AudioTest, MissingOrBrokenFileIsAnErrorAndAnEmptyClip) {
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // load below reads it.
  std::ofstream(File("noise.wav")) << "not a sound at all";
  ErrorLines errors;
  for (const char* name : {"absent.wav", "noise.wav"}) {
    AudioClip clip = AudioClip::Load(File(name));
    EXPECT_TRUE(clip.empty()) << name;
    EXPECT_EQ(clip.length(), 0);
  }
  // Counted before absent.wav is loaded once more below, so it does not matter here whether a
  // repeated load reports again.
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("absent.wav"), std::string::npos);
  EXPECT_NE(errors.lines[1].find("noise.wav"), std::string::npos);

  source->clip = AudioClip::Load(File("absent.wav"));
  source->Play();
  // An empty clip must not take a voice, either as the source's clip or as a one-shot, so the
  // output hears nothing at all.
  source->PlayOneShot(AudioClip());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_TRUE(output.calls.empty());
}

TEST_F(AudioTest, ClipPlaysForItsLengthInGameTime) {
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Frames(29);  // 0.483 s
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0 / 60, 1e-5);
  Frames(1);  // 0.5 s: the clip is over
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(output.Count("start half"), 1);
  // A clip that runs out is stopped at the output as well, without any call to Stop().
  EXPECT_EQ(output.Count("stop"), 1);
}

TEST_F(AudioTest, LoopingClipPlaysUntilStopped) {
  source->loop = true;
  source->Play();
  Frames(10 * 30 + 12);  // ten lengths and 0.2 s
  EXPECT_TRUE(source->isPlaying());
  // 312 frames are 5.2 s; time() gives the position within the current pass, 5.2 - 10 * 0.5 = 0.2,
  // and not the total.
  EXPECT_NEAR(source->time(), 0.2, 1e-4);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(output.Count("start half loop"), 1);
  EXPECT_EQ(output.Count("stop"), 1);
}

TEST_F(AudioTest, PlayRestartsTheClip) {
  source->Play();
  Frames(20);
  source->Play();
  Frames(20);  // 0.67 s after the first start, 0.33 s after the second
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 20.0 / 60, 1e-5);
  // Start, stop, start: the old voice is ended before the new one begins, so the clip never
  // overlaps itself.
  ASSERT_EQ(output.calls.size(), 3u);
  EXPECT_EQ(output.calls[1].what, "stop");
  EXPECT_EQ(output.calls[1].voice, output.calls[0].voice);
}

TEST_F(AudioTest, OneShotsOverlapAndLeaveTheClipAlone) {
  AudioClip shot = AudioClip::Load(File("quarter.wav"));  // 0.25 s
  source->loop = true;
  source->Play();
  for (int i = 0; i < 3; ++i) {
    source->PlayOneShot(shot);
    Frames(6);  // 0.1 s
  }
  // The shots started at 0, 0.1 and 0.2 s and last 15 frames each, so they end at 0.25, 0.35 and
  // 0.45 s. It is now 0.3 s; the next 3 frames finish the second and the 6 after that the third.
  EXPECT_EQ(source->oneShotsPlaying(), 2);  // the first ended at 0.25 s
  Frames(3);
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  Frames(6);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(output.Count("start quarter"), 3);

  source->PlayOneShot(shot);
  source->Stop();  // ends the one-shots too
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  // The looping clip is gone too: with this as the only source, no voice may be left in the whole
  // scene.
  EXPECT_EQ(AudioSystem::Of(scene).voiceCount(), 0u);
}

TEST_F(AudioTest, VolumeScalesEverySoundOfTheSource) {
  source->volume = 0.5f;
  source->loop = true;
  source->Play();
  // The one-shot's own factor multiplies the source's volume, 0.5 * 0.5 = 0.25. The 2 s clip
  // outlasts the five frames this test runs, so two voices stay to be counted throughout.
  source->PlayOneShot(AudioClip::Load(File("long.wav")), 0.5f);
  ASSERT_EQ(output.calls.size(), 2u);
  EXPECT_FLOAT_EQ(output.calls[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(output.calls[1].volume, 0.25f);

  // A fade: a new volume every frame reaches the playing voices at once.
  for (float v : {0.4f, 0.3f, 2.0f}) {
    output.calls.clear();
    source->SetVolume(v);
    ASSERT_EQ(output.Count("volume"), 2) << v;
    // The source's volume is capped at 1 before the one-shot's factor applies: 2.0 sends 1 to the
    // clip and 0.5 to the one-shot, not 1 to both.
    float expected = std::min(v, 1.f);
    EXPECT_FLOAT_EQ(output.calls[0].volume, expected);
    EXPECT_FLOAT_EQ(output.calls[1].volume, expected * 0.5f);
    Frames(1);
  }
  // A write to the field is picked up by the next update.
  output.calls.clear();
  source->volume = 0.1f;
  Frames(1);
  EXPECT_EQ(output.Count("volume"), 2);
  Frames(1);
  // The list was not cleared after the first frame, so a total still at 2 means the second frame
  // sent none.
  EXPECT_EQ(output.Count("volume"), 2) << "unchanged volumes are not sent again";
}

TEST_F(AudioTest, ObserversSeeEveryStart) {
  std::vector<AudioStart> seen;
  int id = AudioSystem::Of(scene).AddObserver([&](const AudioStart& s) { seen.push_back(s); });
  AudioClip shot = AudioClip::Load(File("quarter.wav"));
  source->volume = 0.8f;
  source->Play();
  source->PlayOneShot(shot, 0.5f);
  source->PlayOneShot(shot, 0.5f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].source, source);
  EXPECT_EQ(seen[0].clip, source->clip);
  EXPECT_FALSE(seen[0].oneShot);
  EXPECT_TRUE(seen[1].oneShot);
  EXPECT_EQ(seen[1].clip, shot);
  // Observers get the effective volume, 0.8 * 0.5 = 0.4, not the factor passed to PlayOneShot.
  EXPECT_FLOAT_EQ(seen[2].volume, 0.4f);

  // The observer refers to `seen`, a local of this test, while the scene lives on until the
  // fixture is destroyed.
  AudioSystem::Of(scene).RemoveObserver(id);
  source->PlayOneShot(shot);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AudioTest, SoundsEndWithTheirSource) {
  source->loop = true;
  source->Play();
  source->PlayOneShot(source->clip);
  object->SetActive(false);
  // Deactivating the object ends both the looping clip and the one-shot.
  EXPECT_EQ(AudioSystem::Of(scene).voiceCount(), 0u);
  source->Play();  // a disabled source stays silent
  EXPECT_FALSE(source->isPlaying());

  object->SetActive(true);
  source->Play();
  scene.Destroy(object);
  scene.FlushDestroyed();
  EXPECT_EQ(AudioSystem::Of(scene).voiceCount(), 0u);
  // Two stops come from the deactivation and one from the destruction; the Play() on the disabled
  // source adds none.
  EXPECT_EQ(output.Count("stop"), 3);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
  GameObject* o = scene.CreateObject("music");
  // Inactive before the component is added, so that clip, loop and playOnAwake are all set by the
  // time the source is first enabled.
  o->SetActive(false);
  auto* music = o->AddComponent<AudioSource>();
  music->clip = source->clip;
  music->loop = true;
  music->playOnAwake = true;
  EXPECT_FALSE(music->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioTest, SceneDataGivesAClipByPath) {
  // A clip is given by its path alone, so a context that finds no object is enough.
  struct NoObjects : LoadContext {
    GameObject* FindObject(const std::string&) const override { return nullptr; }
  } ctx;
  // Goes through the field description, the way scene data reaches a component, instead of
  // assigning the clip directly.
  const FieldDesc* field = AudioSource::StaticType().FindField("clip");
  ASSERT_NE(field, nullptr);
  AudioSource& s = *object->AddComponent<AudioSource>();
  std::string err;
  ASSERT_TRUE(field->read(s, "sounds/tick.wav", ctx, &err)) << err;
  EXPECT_GT(s.clip.length(), 0);
  // Writing gives back the relative path that was read, not the absolute one of the file.
  EXPECT_EQ(field->write(s), "sounds/tick.wav");
  // Scene data reaches no file outside the asset folder.
  for (const std::string& outside : {File("long.wav"), std::string("../../../../etc/passwd"),
                                     std::string("sounds/../../x.wav")}) {
    err.clear();
    // The first path names a file that exists, so it is refused for where it lies and not for
    // being absent. The last one enters a real folder and then climbs out above the asset folder.
    EXPECT_FALSE(field->read(s, outside, ctx, &err)) << outside;
    EXPECT_NE(err.find("not a path inside the asset folder"), std::string::npos) << err;
  }
  // Null is a valid value and clears the clip loaded above; a number, as below, is refused.
  ASSERT_TRUE(field->read(s, nullptr, ctx, &err));
  EXPECT_TRUE(s.clip.empty());
  EXPECT_FALSE(field->read(s, 3, ctx, &err));
  EXPECT_FALSE(err.empty());
  // A relative path starts at the asset folder.
  EXPECT_NEAR(AudioClip::Load("sounds/tick.wav").length(),
              AudioClip::Load(AudioClip::AssetRoot() + "/sounds/tick.wav").length(), 0);
  EXPECT_FALSE(AudioClip::Load("sounds/tick.wav").empty());
}

}  // namespace audio_source_test
}  // namespace engine
