// The real mixer on SDL's dummy driver: the game's sound files decode, and sources start,
// change and stop mixer channels.
#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

TEST(AudioDeviceTest, SourcesDriveTheMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // CTest sets it; a direct run may not
  std::string error;
  ASSERT_TRUE(AudioDevice::Open({}, &error)) << error;
  struct CloseAtEnd {
    ~CloseAtEnd() { AudioDevice::Close(); }
  } closeAtEnd;
  {
    Scene scene;
    auto* music = scene.CreateObject("music")->AddComponent<AudioSource>();
    music->clip = AudioClip::Load("sounds/music_menu_1.ogg");
    ASSERT_NE(music->clip.Chunk(), nullptr);
    AudioClip tick = AudioClip::Load("sounds/tick.wav");
    ASSERT_NE(tick.Chunk(), nullptr);

    music->loop = true;
    music->SetVolume(0.5f);
    music->Play();
    music->PlayOneShot(AudioClip::Load("sounds/music_game_1.ogg"));
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    music->SetVolume(0.25f);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
    music->Stop();
    EXPECT_EQ(Mix_Playing(-1), 0);

    // The play state is the game-time one with a device too.
    music->Play();
    AudioSystem::Of(scene).Update(static_cast<float>(music->clip.length()) + 1);
    EXPECT_TRUE(music->isPlaying());
  }
  EXPECT_EQ(Mix_Playing(-1), 0) << "a scene's sounds end with it";
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
  EXPECT_EQ(AudioClip::Load("sounds/tick.wav").Chunk(), nullptr);
}

}  // namespace
}  // namespace engine
