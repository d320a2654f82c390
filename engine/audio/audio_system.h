#pragma once
// The scene's playing sounds (voices). It keeps their play state in game time, the same
// with or without an audio device, and tells observers about every sound that starts.
#include <functional>
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

namespace engine {

class AudioOutput;
class AudioSource;

/// One sound that a source starts.
struct AudioStart {
  AudioSource* source = nullptr;
  AudioClip clip;
  float volume = 1;      ///< at start: the source's volume × the one-shot's scale
  bool oneShot = false;  ///< PlayOneShot, else Play
  bool loop = false;
};

using AudioObserver = std::function<void(const AudioStart&)>;

class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene&) {}
  ~AudioSystem() override;
  static AudioSystem& Of(Scene& s) { return s.System<AudioSystem>(); }

  /// Advances every voice by `dt` seconds of game time and ends the ones past their clip's
  /// length (frame loop, once per frame after the game's callbacks).
  void Update(float dt);

  /// Called for every sound started from now on; returns an id for RemoveObserver.
  int AddObserver(AudioObserver observer);
  void RemoveObserver(int id);

  /// Sends sounds to `output` instead of AudioDevice::Output() (null: back to the device).
  void SetOutput(AudioOutput* output) { output_ = output; }

  /// Voices still sounding, across all sources.
  size_t voiceCount() const { return voices_.size(); }

  // The voice bookkeeping behind AudioSource.
  int Start(AudioSource& source, const AudioClip& clip, float scale, bool loop, bool oneShot);
  void Stop(int voice);
  void StopAll(const AudioSource& source);
  bool IsPlaying(int voice) const { return Find(voice) != nullptr; }
  double Position(int voice) const;
  int OneShotsPlaying(const AudioSource& source) const;
  /// Sends the source's current volume to its voices.
  void ApplyVolume(const AudioSource& source);

 private:
  struct Voice {
    int id = 0;
    Handle<AudioSource> source;
    const AudioSource* owner = nullptr;  // identity only; `source` tells whether it lives
    AudioClip clip;
    float scale = 1;
    bool loop = false;
    bool oneShot = false;
    double elapsed = 0;  // seconds of game time since the start
    float applied = 0;   // volume last sent to the output
  };
  AudioOutput& Out() const;
  const Voice* Find(int voice) const;
  void Apply(Voice& v);

  AudioOutput* output_ = nullptr;
  std::vector<Voice> voices_;  // in start order
  int nextVoice_ = 1;
  std::map<int, AudioObserver> observers_;
  int nextObserver_ = 1;
};

}  // namespace engine
