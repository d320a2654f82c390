#pragma once
// The level's own win sound, on an audio source of the same object.
#include "engine/audio/audio_source.h"
#include "engine/scene/type_registry.h"

class LevelSound : public engine::Component {
  ZEN_COMPONENT(LevelSound)
 public:
  engine::Handle<engine::AudioSource> audioSource;
  void Start() override;
  /// Plays the source when sound effects are on.
  void PlayWinSound();
};
