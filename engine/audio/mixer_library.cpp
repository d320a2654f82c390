// SDL_mixer, loaded when the sound device is opened instead of with the program. Debian's
// build links it to every decoder it supports (FluidSynth with GLib, JACK, readline and
// Berkeley DB under it, ModPlug, Opus...): a headless run, which opens no device, would map
// and relocate them all for nothing.
//
// The functions the engine calls are defined here under their own names and forward to the
// loaded library, so the audio code is written against SDL_mixer's header as usual. When the
// library cannot be loaded, opening the device fails with the reason and the game plays
// silently, as it does without a sound card.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <string>

#include "engine/platform/shared_library.h"

namespace {

constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Mixer {
#define ZEN_MIX_FUNCTIONS(X)                                                                     \
  X(Mix_Init)                                                                                    \
  X(Mix_Quit)                                                                                    \
  X(Mix_OpenAudio) X(Mix_CloseAudio) X(Mix_QuerySpec) X(Mix_AllocateChannels) X(Mix_LoadWAV)     \
      X(Mix_FreeChunk) X(Mix_LoadMUS) X(Mix_FreeMusic) X(Mix_PlayChannel) X(Mix_HaltChannel)     \
          X(Mix_Volume) X(Mix_GroupAvailable) X(Mix_Playing) X(Mix_PlayMusic) X(Mix_VolumeMusic) \
              X(Mix_PlayingMusic)
#define ZEN_MIX_MEMBER(name) decltype(&::name) name = nullptr;
  ZEN_MIX_FUNCTIONS(ZEN_MIX_MEMBER)
#undef ZEN_MIX_MEMBER
  bool loaded = false;
  std::string error;
};

Mixer LoadMixer() {
  Mixer m;
  void* handle = engine::shared_library::Open(kSoname, &m.error);
  if (!handle) return m;
#define ZEN_MIX_RESOLVE(name) \
  if (!engine::shared_library::Resolve(handle, kSoname, #name, m.name, &m.error)) return m;
  ZEN_MIX_FUNCTIONS(ZEN_MIX_RESOLVE)
#undef ZEN_MIX_RESOLVE
  m.loaded = true;
  return m;
}

const Mixer& Library() {
  static const Mixer mixer = LoadMixer();
  return mixer;
}

/// The library when it is loaded; without it, SDL's error text says why.
const Mixer* Loaded() {
  const Mixer& m = Library();
  if (!m.loaded) SDL_SetError("%s", m.error.c_str());
  return m.loaded ? &m : nullptr;
}

}  // namespace

extern "C" {

int Mix_Init(int flags) {
  const Mixer* m = Loaded();
  return m ? m->Mix_Init(flags) : 0;
}

void Mix_Quit() {
  if (const Mixer* m = Loaded()) m->Mix_Quit();
}

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunkSize) {
  const Mixer* m = Loaded();
  return m ? m->Mix_OpenAudio(frequency, format, channels, chunkSize) : -1;
}

void Mix_CloseAudio() {
  if (const Mixer* m = Loaded()) m->Mix_CloseAudio();
}

int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
  const Mixer* m = Loaded();
  return m ? m->Mix_QuerySpec(frequency, format, channels) : 0;
}

int Mix_AllocateChannels(int count) {
  const Mixer* m = Loaded();
  return m ? m->Mix_AllocateChannels(count) : 0;
}

Mix_Chunk* Mix_LoadWAV(const char* file) {
  const Mixer* m = Loaded();
  return m ? m->Mix_LoadWAV(file) : nullptr;
}

void Mix_FreeChunk(Mix_Chunk* chunk) {
  if (const Mixer* m = Loaded()) m->Mix_FreeChunk(chunk);
}

Mix_Music* Mix_LoadMUS(const char* file) {
  const Mixer* m = Loaded();
  return m ? m->Mix_LoadMUS(file) : nullptr;
}

void Mix_FreeMusic(Mix_Music* music) {
  if (const Mixer* m = Loaded()) m->Mix_FreeMusic(music);
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  const Mixer* m = Loaded();
  return m ? m->Mix_PlayChannel(channel, chunk, loops) : -1;
}

int Mix_HaltChannel(int channel) {
  const Mixer* m = Loaded();
  return m ? m->Mix_HaltChannel(channel) : 0;
}

int Mix_Volume(int channel, int volume) {
  const Mixer* m = Loaded();
  return m ? m->Mix_Volume(channel, volume) : 0;
}

int Mix_GroupAvailable(int tag) {
  const Mixer* m = Loaded();
  return m ? m->Mix_GroupAvailable(tag) : -1;
}

int Mix_Playing(int channel) {
  const Mixer* m = Loaded();
  return m ? m->Mix_Playing(channel) : 0;
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
  const Mixer* m = Loaded();
  return m ? m->Mix_PlayMusic(music, loops) : -1;
}

int Mix_VolumeMusic(int volume) {
  const Mixer* m = Loaded();
  return m ? m->Mix_VolumeMusic(volume) : 0;
}

int Mix_PlayingMusic() {
  const Mixer* m = Loaded();
  return m ? m->Mix_PlayingMusic() : 0;
}

}  // extern "C"
