#pragma once
// A component that plays sounds: its own clip (Play, optionally looping, e.g. music) and any
// number of overlapping one-shots. Play state runs on game time (AudioSystem::Update).
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class AudioSource : public Component {
  ZEN_COMPONENT(AudioSource)

 public:
  AudioClip clip;            ///< what Play plays
  float volume = 1;          ///< [0, 1]; scales the clip and every one-shot
  bool loop = false;         ///< Play repeats the clip until Stop
  bool playOnAwake = false;  ///< Play when the source becomes enabled

  /// Starts `clip` from its beginning (restarting it when it plays); one-shots go on.
  /// Does nothing without a clip or while the source is disabled.
  void Play();
  /// Ends the clip and every one-shot of this source.
  void Stop();
  /// The clip started by Play is sounding (game time).
  bool isPlaying() const;
  /// Plays `shot` once at volume × volumeScale, overlapping whatever else plays.
  void PlayOneShot(const AudioClip& shot, float volumeScale = 1);
  /// One-shots of this source still sounding.
  int oneShotsPlaying() const;
  /// Changes the volume of every sound of this source at once (fades call it every frame).
  void SetVolume(float v);
  /// Seconds into the clip started by Play (0 when it is not playing).
  double time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = -1;  // the voice of Play, or -1
};

}  // namespace engine
