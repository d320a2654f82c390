// The sound manager in a scene of its own, stepped in 1/60 s frames without an audio device:
// the music fade curve and its interruption, the switches and what they silence, one-shots
// and the repeatable sounds, the single instance.
#include "audio/sound_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/log/trace.h"
#include "engine/math/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"
#include "engine/time/scheduler.h"
#include "settings/section_settings.h"

namespace sound_manager_test {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioSource;
using engine::PlayerPrefs;

// Each simulated frame lasts this long, so the frame counts in the tests are times: 60 frames make
// one second and Frames(29) after a calling frame ends 0.5 s into a fade.
constexpr float kDt = 1.f / 60;

/// A 16-bit mono PCM WAV of `seconds` of a quiet square wave.
void WriteWav(const fs::path& file, double seconds) {
  // At 8000 samples a second, 0.3 s gives 2400 frames and 4800 bytes of data. The frame count is
  // cut to a whole number, so a fraction of a sample is dropped.
  const uint32_t rate = 8000;
  auto frames = static_cast<uint32_t>(seconds * rate);
  uint32_t bytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  // Both helpers copy the integer's bytes as they lie in memory. WAV headers are little-endian, so
  // the output is valid only on a little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk, 8
  // for the data chunk's header, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second, then bytes per frame and bits per sample. All three follow from mono 16-bit
  // samples and must change together with the sample loop.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The sign flips every 20 samples, so a period is 40 samples, or 200 Hz at this rate.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 20) % 2 ? 1000 : -1000));
}

class SoundManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("zentrovo_sound_manager_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* effect : {"tick", "hint", "button", "win_voice", "lose_voice"})
      WriteWav(dir_ / (std::string(effect) + ".wav"), 0.3);
    // RepeatableSoundsDoNotRestartWhilePlaying depends on this length: 20 frames must fall inside
    // the sound and 30 must reach its end.
    for (const char* sound : {"draw", "page_turn"})
      WriteWav(dir_ / (std::string(sound) + ".wav"), 0.5);
    // At 30 s a track outlasts the few seconds a test steps through, so a position near zero means
    // a restart and not a loop.
    for (const char* track : {"menu_1", "game_1", "game_2", "select_1"})
      WriteWav(dir_ / (std::string(track) + ".wav"), 30);
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }
  static AudioClip Clip(const std::string& name) {
    return AudioClip::Load((dir_ / (name + ".wav")).string());
  }

  void SetUp() override {
    // The database file stays in the shared folder from one test to the next, so its keys are
    // deleted here. Otherwise a switch stored as off by one test would silence the next.
    ASSERT_TRUE(PlayerPrefs::Open((dir_ / "prefs.db").string()));
    PlayerPrefs::DeleteAll();
    engine::Random::Seed(7);
    engine::trace::KeepInMemory(true);
    engine::trace::ClearKept();
    // Registered before a test calls Build, so that starts made in the manager's first frame are
    // counted too.
    engine::AudioSystem::Of(scene).AddObserver(
        [this](const engine::AudioStart& s) { starts.push_back(s); });
  }
  void TearDown() override {
    engine::trace::KeepInMemory(false);
    engine::trace::ClearKept();
    PlayerPrefs::Close();
  }

  /// The manager as the main scene holds it: four sources on child objects.
  SoundManager* Build() {
    engine::GameObject* root = scene.CreateObject("SoundManager");
    // The stored switches are already read when this call returns, so a test that needs them off
    // must write the preferences before Build. The fields below only have to be filled before the
    // first Frame, which runs the start step.
    auto* m = root->AddComponent<SoundManager>();
    auto source = [&](const char* name, const char* clip) {
      auto* s = scene.CreateObject(name, root->transform())->AddComponent<AudioSource>();
      if (clip) s->clip = Clip(clip);
      return s;
    };
    m->audioSource = source("Effects", nullptr);
    // Left without a clip on purpose: this is what makes the first track start at once instead of
    // fading in. playButton is likewise never set, which the empty-clip test uses.
    m->backGroundSound = source("Music", nullptr);
    m->backGroundSound->loop = true;
    m->nextPageLevelAudioSource = source("PageTurn", "page_turn");
    m->drawAudioSource = source("Draw", "draw");
    m->listMusicMainMenu = {Clip("menu_1")};
    m->listMusicGamePlay = {Clip("game_1"), Clip("game_2")};
    m->listMusicSelectLevel = {Clip("select_1")};
    m->listDialogWin = {Clip("win_voice")};
    m->listDialogLose = {Clip("lose_voice")};
    m->tickWin = Clip("tick");
    m->hintButton = Clip("hint");
    m->mainButton = Clip("button");
    return m;
  }

  /// One frame; `during` runs as a component's Update would.
  void Frame(const std::function<void()>& during = {}) {
    // The order matters. `during` runs before the scheduler's tick, so a fade started in it takes
    // its first step in the same frame. Audio advances after that, so a sound started in the frame
    // has played for one step when it ends. Destroyed objects go last, and the time moves on only
    // at the end, so the first frame is number 1 at time 0.
    auto& clock = scene.clock;
    clock.frameCount++;
    clock.deltaTime = kDt;
    engine::trace::SetClock(clock.frameCount, clock.time);
    scene.RunStarts();
    scene.RunUpdate();
    if (during) during();
    engine::Scheduler::Of(scene).Tick(kDt);
    engine::AudioSystem::Of(scene).Update(kDt);
    scene.FlushDestroyed();
    clock.time += kDt;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  float MusicVolume() const { return manager->backGroundSound->volume; }
  std::string MusicName() const { return manager->backGroundSound->clip.name(); }

  /// Trace records with this key, e.g. "music" or "sound".
  std::vector<engine::trace::Record> Records(const char* key) const {
    // The trace store is shared by the whole process and is emptied in SetUp, so the result covers
    // the current test, or the time since its last ClearKept.
    std::vector<engine::trace::Record> out;
    for (const auto& r : engine::trace::Kept())
      if (r.contains(key)) out.push_back(r);
    return out;
  }
  int StartsOn(const AudioSource* s) const {
    // Counts from the beginning of the test, since `starts` is never cleared. A start is recorded
    // inside the play call, so a test may check it without stepping a frame.
    int n = 0;
    for (const auto& a : starts) n += a.source == s;
    return n;
  }

  static inline fs::path dir_;
  engine::Scene scene;
  // Null until the test assigns the result of Build, which lets it store preferences first.
  // MusicVolume and MusicName must not be called before that.
  SoundManager* manager = nullptr;
  std::vector<engine::AudioStart> starts;
};

TEST_F(SoundManagerTest, FirstTrackStartsAtOnceAndAChangeFadesOverTwoSeconds) {
  manager = Build();
  Frame();  // start step: the music source has no clip yet, so no fade
  EXPECT_EQ(MusicName(), "menu_1");
  EXPECT_TRUE(manager->backGroundSound->isPlaying());
  EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
  EXPECT_FALSE(manager->coFadeBackgroundSound.IsRunning());

  Frame([&] { manager->PlayBackgroundSound(manager->listMusicGamePlay); });
  EXPECT_NEAR(MusicVolume(), 0.7f * 59 / 60, 1e-5) << "the first step is in the calling frame";
  Frames(29);  // 0.5 s after the call
  EXPECT_NEAR(MusicVolume(), 0.35f, 1e-5);
  Frames(30);  // the fade-out has reached 0; the old track still plays
  EXPECT_NEAR(MusicVolume(), 0, 1e-5);
  EXPECT_EQ(MusicName(), "menu_1");

  Frame();  // 1 s after the call: the midpoint
  EXPECT_TRUE(MusicName() == "game_1" || MusicName() == "game_2") << MusicName();
  EXPECT_TRUE(manager->backGroundSound->isPlaying());
  EXPECT_NEAR(MusicVolume(), 0.7f / 60, 1e-5);
  Frames(29);
  EXPECT_NEAR(MusicVolume(), 0.35f, 1e-5);
  // Together with the midpoint frame and the 29 after it this makes 61, one more than the 60 steps
  // the rise needs, so the routine has also ended.
  Frames(31);  // 2 s after the call
  EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
  EXPECT_FALSE(manager->coFadeBackgroundSound.IsRunning());

  auto music = Records("music");
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[0]["list"], "menu");
  EXPECT_EQ(music[0]["clip"], "menu_1");
  EXPECT_EQ(music[1]["list"], "gameplay");
  EXPECT_EQ(music[1]["clip"], MusicName());
  // The call came in frame 2, whose tick was the first of 60 falling steps. Frame 61 reached zero,
  // so the new track was chosen and recorded in frame 62.
  EXPECT_EQ(music[1]["f"], 62);
}

TEST_F(SoundManagerTest, SameListStillFadesAndRestartsTheTrack) {
  manager = Build();
  Frames(120);
  // About 2 s into the track. The later comparisons use it to tell a track that kept playing
  // through the fade-out from one that was restarted.
  double before = manager->backGroundSound->time();
  Frame([&] { manager->PlayBackgroundSound(manager->listMusicMainMenu); });
  Frames(59);
  EXPECT_GT(manager->backGroundSound->time(), before);
  Frame();  // midpoint: the only track of the list starts again from its beginning
  EXPECT_EQ(MusicName(), "menu_1");
  // The limit is two frames because the restarted track has already advanced by one when the
  // midpoint frame ends.
  EXPECT_LT(manager->backGroundSound->time(), 2 * kDt);
  EXPECT_EQ(Records("music").size(), 2u);
}

TEST_F(SoundManagerTest, InterruptedFadeRestartsItsFadeOutFromFullVolume) {
  manager = Build();
  Frame();
  Frame([&] { manager->PlayBackgroundSound(manager->listMusicGamePlay); });
  // A copy of the handle is needed, because the next call puts a new task in the manager's field
  // and the old one could no longer be asked.
  engine::TaskHandle first = manager->coFadeBackgroundSound;
  Frames(29);
  EXPECT_NEAR(MusicVolume(), 0.35f, 1e-5);

  Frame([&] { manager->PlayBackgroundSound(manager->listMusicSelectLevel); });  // 0.5 s later
  EXPECT_FALSE(first.IsRunning());
  // The volume was 0.35 just before. A fade continuing from there would be lower still, so this
  // value shows that the new one begins at 0.7.
  EXPECT_NEAR(MusicVolume(), 0.7f * 59 / 60, 1e-5);
  Frames(59);
  EXPECT_EQ(MusicName(), "menu_1") << "the stopped fade never reached its midpoint";
  Frame();
  EXPECT_EQ(MusicName(), "select_1");
  Frames(60);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);

  auto music = Records("music");
  // Only the menu and select tracks are recorded. A record is written when the track changes at
  // the midpoint, so the interrupted gameplay request leaves none.
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1]["list"], "select");
}

TEST_F(SoundManagerTest, MusicOffStopsAfterOneSecondAndClearsTheTrack) {
  manager = Build();
  Frame();
  Frame([&] {
    manager->SetMusicEnable(false);
    manager->StopMusicSound();
  });
  Frames(59);
  EXPECT_TRUE(manager->backGroundSound->isPlaying());
  Frame();  // 1 s after the call
  EXPECT_FALSE(manager->backGroundSound->isPlaying());
  EXPECT_TRUE(manager->backGroundSound->clip.empty());
  Frames(60);
  // The volume rises again although nothing plays, so a track started later without a fade is
  // heard at full level.
  EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
  EXPECT_EQ(Records("music").back()["music"], "stop");

  manager->PlayBackgroundSound(manager->listMusicGamePlay);  // a screen change
  // No frame is needed here: with an empty clip, a manager with music on would have set a track
  // within the call. The default of -1 below tells a stored 0 from a missing key.
  EXPECT_TRUE(manager->backGroundSound->clip.empty());
  EXPECT_EQ(PlayerPrefs::GetInt("MusicKey", -1), 0);
}

TEST_F(SoundManagerTest, StoredMusicOffPlaysNoMusicUntilSwitchedOn) {
  SectionSettings::SetMusicEnable(false);
  manager = Build();
  EXPECT_FALSE(manager->musicEnable);
  // The stop clears the clip in frame 61, so at frame 90 its routine is 30 steps into the rise.
  // The 31 frames at the end of the test carry it past full volume.
  Frames(90);  // 1.5 s: the start step's stop has cleared the clip
  for (const auto* list :
       {&manager->listMusicMainMenu, &manager->listMusicGamePlay, &manager->listMusicSelectLevel})
    manager->PlayBackgroundSound(*list);
  EXPECT_FALSE(manager->backGroundSound->isPlaying());
  EXPECT_EQ(StartsOn(manager->backGroundSound.Get()), 0);

  // The settings switch: on again while the start step's fade is still rising.
  manager->SetMusicEnable(true);
  // The track comes from the menu list, although the select list was the last one asked for while
  // music was off.
  manager->UpdateSoundBG();
  EXPECT_TRUE(manager->backGroundSound->isPlaying()) << "no clip: the track starts at once";
  EXPECT_EQ(MusicName(), "menu_1");
  EXPECT_EQ(PlayerPrefs::GetInt("MusicKey", -1), 1);
  Frames(31);
  EXPECT_FLOAT_EQ(MusicVolume(), 0.7f);
  EXPECT_EQ(MusicName(), "menu_1") << "the old routine's midpoint is past";
}

TEST_F(SoundManagerTest, SoundSwitchSilencesEffectsButNotMusic) {
  PlayerPrefs::SetInt("SoundKey", 0);
  manager = Build();
  EXPECT_FALSE(manager->SoundEnable());
  Frame([&] {
    manager->PlayAudioClip(manager->mainButton);
    manager->PlayAudioClip(manager->tickWin);
    manager->PlayWin();
    manager->PlayLose();
    manager->PlayDraw();
    manager->PlayNextPageLevel();
  });
  // Covers the two clips and both voices, which share this source. Draw and page turn have sources
  // of their own and are checked separately.
  EXPECT_EQ(StartsOn(manager->audioSource.Get()), 0);
  EXPECT_FALSE(manager->drawAudioSource->isPlaying());
  EXPECT_FALSE(manager->nextPageLevelAudioSource->isPlaying());
  EXPECT_TRUE(Records("sound").empty());
  EXPECT_TRUE(manager->backGroundSound->isPlaying());

  manager->SetSoundEnable(true);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundKey", -1), 1);
  manager->PlayWin();
  EXPECT_EQ(StartsOn(manager->audioSource.Get()), 1);
  manager->SetSoundEnable(false);
  EXPECT_EQ(PlayerPrefs::GetInt("SoundKey", -1), 0);
}

TEST_F(SoundManagerTest, OneShotsPlayAtVolSoundAndIgnoreEmptyClipsAndLists) {
  manager = Build();
  Frame();
  manager->PlayAudioClip(AudioClip());
  manager->PlayRandomAudioClip({});
  manager->PlayAudioClip(manager->playButton);  // a field the scene left empty
  EXPECT_EQ(StartsOn(manager->audioSource.Get()), 0);
  EXPECT_TRUE(Records("sound").empty());

  manager->PlayAudioClip(manager->tickWin);
  manager->PlayAudioClip(manager->tickWin);
  manager->PlayLose();
  // No frame has passed between the three calls, so none of the 0.3 s clips can have ended yet.
  EXPECT_EQ(manager->audioSource->oneShotsPlaying(), 3) << "one-shots overlap";
  std::vector<float> volumes;
  for (const auto& s : starts)
    if (s.source == manager->audioSource.Get()) volumes.push_back(s.volume);
  EXPECT_EQ(volumes, std::vector<float>(3, 0.7f));
  auto sounds = Records("sound");
  ASSERT_EQ(sounds.size(), 3u);
  // A clip held in a field of the manager is recorded under the field's name, tickWin, and not its
  // file's name, tick. One taken from a list goes by the file's name.
  EXPECT_EQ(sounds[0]["clip"], "tickWin");
  EXPECT_EQ(sounds[2]["clip"], "lose_voice");
}

TEST_F(SoundManagerTest, RepeatableSoundsDoNotRestartWhilePlaying) {
  manager = Build();
  Frame();
  struct Case {
    const char* name;
    void (*play)(SoundManager&);
    // A pointer to member, so one loop can pick the matching source from the manager for each
    // sound.
    engine::Handle<AudioSource> SoundManager::*source;
  } cases[] = {{"draw", [](SoundManager& m) { m.PlayDraw(); }, &SoundManager::drawAudioSource},
               {"page turn", [](SoundManager& m) { m.PlayNextPageLevel(); },
                &SoundManager::nextPageLevelAudioSource}};
  for (const auto& c : cases) {
    AudioSource* source = (manager->*c.source).Get();
    // Drops the previous case's records, so that exactly one is expected for each sound.
    engine::trace::ClearKept();
    // The play call is repeated in each of the 20 frames. A restart would set the position back,
    // so the 20/60 s checked below also proves that the first start ran on undisturbed.
    for (int i = 0; i < 20; ++i) Frame([&] { c.play(*manager); });
    EXPECT_EQ(StartsOn(source), 1) << c.name;
    ASSERT_EQ(Records("sound").size(), 1u) << c.name << ": each start is a trace record";
    EXPECT_EQ(Records("sound")[0]["sound"], "play");
    EXPECT_EQ(Records("sound")[0]["clip"], source->clip.name());
    EXPECT_NEAR(source->time(), 20.0 / 60, 1e-5) << c.name;
    Frames(10);  // the 0.5 s sound has ended
    EXPECT_FALSE(source->isPlaying()) << c.name;
    c.play(*manager);
    EXPECT_EQ(StartsOn(source), 2) << c.name;
  }
}

TEST_F(SoundManagerTest, SecondManagerDestroysItselfAndKeepsTheFirst) {
  manager = Build();
  Frame();
  engine::GameObject* copy = scene.CreateObject("SoundManager (2)");
  auto* second = copy->AddComponent<SoundManager>();
  // The copy gets a source and a track of its own, so that if it did start music there would be a
  // second record to catch it.
  second->backGroundSound = copy->AddComponent<AudioSource>();
  second->listMusicMainMenu = manager->listMusicMainMenu;
  // The handle turns false once the object is destroyed. `copy` and `second` are plain pointers
  // and must not be used after the next frame.
  engine::Handle<engine::GameObject> copyHandle(copy);
  Frame();
  EXPECT_FALSE(copyHandle) << "destroyed by the end of its first frame";
  EXPECT_EQ(SoundManager::instance.Get(), manager);
  EXPECT_TRUE(manager->gameObject()->persistent);
  EXPECT_EQ(Records("music").size(), 1u) << "the copy started no music";
  scene.Clear();
  EXPECT_EQ(SoundManager::instance.Get(), manager) << "survives a scene change";
}

}  // namespace sound_manager_test
