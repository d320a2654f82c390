/*
 * Keeps the list of playing voices and passes each change on to the current output. Start adds a
 * voice and then tells the observers; Update ages the voices, drops the ended ones and forwards
 * volume changes. Whether a sound is playing is decided by this list alone, not by the output, so
 * a silent output gives the same answers.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"

namespace engine {

AudioSystem::~AudioSystem() {
  // An output given to SetOutput must still exist here, because the remaining voices are stopped
  // through it.
  for (auto& v : voices_) Out().Stop(v.id);
}

AudioOutput& AudioSystem::Out() const { return output_ ? *output_ : AudioDevice::Output(); }

const AudioSystem::Voice* AudioSystem::Find(int voice) const {
  for (auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

void AudioSystem::Update(float dt) {
  std::erase_if(voices_, [&](Voice& v) {
    v.elapsed += dt;
    const AudioSource* s = v.source.Get();
    // A looping voice ends here only when its source is gone; any other also ends once elapsed
    // reaches the clip's length.
    bool over = !s || (!v.loop && v.elapsed >= v.clip.length());
    if (over) {
      Out().Stop(v.id);
      return true;
    }
    Apply(v);  // picks up volumes written straight into the field
    return false;
  });
}

int AudioSystem::AddObserver(AudioObserver observer) {
  int id = nextObserver_++;
  observers_.emplace(id, std::move(observer));
  return id;
}

void AudioSystem::RemoveObserver(int id) { observers_.erase(id); }

int AudioSystem::Start(AudioSource& source, const AudioClip& clip, float scale, bool loop,
                       bool oneShot) {
  Voice v;
  v.id = nextVoice_++;
  v.source = Handle<AudioSource>(&source);
  v.owner = &source;
  v.clip = clip;
  v.scale = scale;
  v.loop = loop;
  v.oneShot = oneShot;
  v.applied = std::clamp(source.volume * scale, 0.f, 1.f);
  Out().Start(v.id, clip, v.applied, loop);
  voices_.push_back(v);

  // The voice is listed before the observers run, so voiceCount() already includes it.
  AudioStart event{&source, clip, v.applied, oneShot, loop};
  auto observers = observers_;  // an observer may add or remove observers
  for (auto& [id, o] : observers) o(event);
  return v.id;
}

void AudioSystem::Stop(int voice) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.id != voice) return false;
    Out().Stop(v.id);
    return true;
  });
}

void AudioSystem::StopAll(const AudioSource& source) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.owner != &source) return false;
    Out().Stop(v.id);
    return true;
  });
}

double AudioSystem::Position(int voice) const {
  const Voice* v = Find(voice);
  if (!v) return 0;
  double length = v->clip.length();
  // A 2 s loop at 5 s elapsed is at 1 s. Zero length must skip fmod, which would return NaN.
  if (v->loop && length > 0) return std::fmod(v->elapsed, length);
  return std::min(v->elapsed, length);
}

int AudioSystem::OneShotsPlaying(const AudioSource& source) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.oneShot && v.owner == &source;
  }));
}

void AudioSystem::ApplyVolume(const AudioSource& source) {
  for (auto& v : voices_)
    if (v.owner == &source) Apply(v);
}

void AudioSystem::Apply(Voice& v) {
  const AudioSource* s = v.source.Get();
  if (!s) return;
  float volume = std::clamp(s->volume * v.scale, 0.f, 1.f);
  // Update comes through here for each surviving voice every frame, so an unchanged volume is not
  // sent again.
  if (volume == v.applied) return;
  v.applied = volume;
  Out().SetVolume(v.id, volume);
}

}  // namespace engine
