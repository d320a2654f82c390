// The real mixer on SDL's dummy driver: the game's sound files decode, looping music streams
// through the mixer's music stream, and sources start, change and stop it and the channels.
#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace audio_device_test {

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
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "a looping clip streams";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    music->PlayOneShot(AudioClip::Load("sounds/music_game_1.ogg"));
    EXPECT_EQ(Mix_Playing(-1), 1) << "a one-shot plays on a channel";
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    music->SetVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);

    // While the stream is taken, another looping clip gets a channel of its own.
    auto* second = scene.CreateObject("second")->AddComponent<AudioSource>();
    second->clip = AudioClip::Load("sounds/music_menu_2.ogg");
    second->loop = true;
    second->Play();
    EXPECT_EQ(Mix_Playing(-1), 2);
    second->Stop();
    music->Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);

    // A track change: the stream ends with the old voice and starts again with the new one.
    music->Play();
    music->clip = AudioClip::Load("sounds/music_select_1.ogg");
    music->Play();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_Playing(-1), 0);
    music->Stop();

    // The play state is the game-time one with a device too.
    music->Play();
    AudioSystem::Of(scene).Update(static_cast<float>(music->clip.length()) + 1);
    EXPECT_TRUE(music->isPlaying());
    music->PlayOneShot(tick);
  }
  EXPECT_EQ(Mix_Playing(-1), 0) << "a scene's sounds end with it";
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::IsOpen());
  EXPECT_EQ(AudioClip::Load("sounds/tick.wav").Chunk(), nullptr);
}

}  // namespace audio_device_test
}  // namespace engine
