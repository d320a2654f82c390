#include "engine/audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

class SilentOutput final : public AudioOutput {
 public:
  void Start(int, const AudioClip&, float, bool) override {}
  void SetVolume(int, float) override {}
  void Stop(int) override {}
};

/// A looping voice is music: it streams from its file through the mixer's one music stream
/// rather than being decoded whole (minutes of music would be tens of megabytes of samples).
/// Every other voice, and a looping one while the stream is taken, gets a mixer channel. A
/// channel freed by the mixer (the sound ended in real time) can be given to a newer voice,
/// so every call checks the channel still belongs to the voice before touching it.
class MixerOutput final : public AudioOutput {
 public:
  void Reset(int channels) {
    StopMusic();
    owner_.assign(static_cast<size_t>(channels), -1);
    channelOf_.clear();
  }

  void Start(int voice, const AudioClip& clip, float volume, bool loop) override {
    if (loop && musicVoice_ < 0 && StartMusic(voice, clip, volume)) return;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return;
    // Pick the channel first so its volume is set before the mixer thread sees the sound.
    int ch = Mix_GroupAvailable(-1);
    if (ch < 0) return;  // every channel busy: this one stays silent
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return;
    owner_[static_cast<size_t>(ch)] = voice;
    channelOf_[voice] = ch;
  }

  void SetVolume(int voice, float volume) override {
    if (voice == musicVoice_) Mix_VolumeMusic(MixVolume(volume));
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
  }

  void Stop(int voice) override {
    if (voice == musicVoice_) StopMusic();
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
    channelOf_.erase(voice);
  }

 private:
  bool StartMusic(int voice, const AudioClip& clip, float volume) {
    Mix_Music* music = Mix_LoadMUS(clip.file().c_str());
    if (!music) return false;            // the channel path decodes it, or says why it cannot
    Mix_VolumeMusic(MixVolume(volume));  // the stream starts at this volume
    if (Mix_PlayMusic(music, -1) < 0) {
      Mix_FreeMusic(music);
      return false;
    }
    music_ = music;
    musicVoice_ = voice;
    return true;
  }

  void StopMusic() {
    if (music_) Mix_FreeMusic(music_);  // halts it first
    music_ = nullptr;
    musicVoice_ = -1;
  }

  Mix_Music* music_ = nullptr;  // the stream of musicVoice_
  int musicVoice_ = -1;
  int ChannelOf(int voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end() || owner_[static_cast<size_t>(it->second)] != voice) return -1;
    return it->second;
  }
  std::vector<int> owner_;  // voice that last started on each channel
  std::unordered_map<int, int> channelOf_;
};

struct DeviceState {
  bool open = false;
  int generation = 0;
  SilentOutput silent;
  MixerOutput mixer;
};

DeviceState& State() {
  static DeviceState s;
  return s;
}

}  // namespace

bool AudioDevice::Open(const AudioDeviceConfig& config, std::string* error) {
  DeviceState& s = State();
  if (s.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, config.channels, config.chunkSize) < 0) {
    if (error) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int channels = Mix_AllocateChannels(config.voices);
  s.mixer.Reset(channels);
  s.open = true;
  ++s.generation;
  return true;
}

void AudioDevice::Close() {
  DeviceState& s = State();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  s.mixer.Reset(0);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  s.open = false;
}

bool AudioDevice::IsOpen() { return State().open; }
int AudioDevice::Generation() { return State().generation; }

AudioOutput& AudioDevice::Output() {
  DeviceState& s = State();
  if (s.open) return s.mixer;
  return s.silent;
}

}  // namespace engine
