/*
 * Turns a component's play, stop and volume calls into voices held by the scene's AudioSystem.
 * Only the id of the clip's voice is kept here; one-shot ids are dropped, and the system finds
 * those voices by their owner. Queries and stops treat a missing system as nothing playing.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/scene/game_object.h"

namespace engine {

ZEN_REGISTER(AudioSource, Component) {
  type.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Play() {
  AudioSystem& audio = AudioSystem::Of(*scene());
  // The old voice ends before the checks below, so Play with an empty clip still silences the
  // previous one.
  if (voice_ >= 0) audio.Stop(voice_);
  voice_ = -1;
  if (clip.empty() || !isActiveAndEnabled()) return;
  voice_ = audio.Start(*this, clip, 1, loop, false);
}

void AudioSource::Stop() {
  voice_ = -1;
  if (auto* audio = scene()->FindSystem<AudioSystem>()) audio->StopAll(*this);
}

bool AudioSource::isPlaying() const {
  auto* audio = scene()->FindSystem<AudioSystem>();
  // voice_ keeps its id after the clip runs out, so the system has to confirm that the voice still
  // exists.
  return voice_ >= 0 && audio && audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
  if (shot.empty() || !isActiveAndEnabled()) return;
  AudioSystem::Of(*scene()).Start(*this, shot, volumeScale, false, true);
}

int AudioSource::oneShotsPlaying() const {
  auto* audio = scene()->FindSystem<AudioSystem>();
  return audio ? audio->OneShotsPlaying(*this) : 0;
}

void AudioSource::SetVolume(float v) {
  volume = std::clamp(v, 0.f, 1.f);
  if (auto* audio = scene()->FindSystem<AudioSystem>()) audio->ApplyVolume(*this);
}

double AudioSource::time() const {
  auto* audio = scene()->FindSystem<AudioSystem>();
  return voice_ >= 0 && audio ? audio->Position(voice_) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
