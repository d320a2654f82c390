#include "level_blocks/level_sound.h"

#include "audio/sound_manager.h"
#include "engine/scene/game_object.h"

void LevelSound::Start() { audioSource = gameObject()->GetComponent<engine::AudioSource>(); }

void LevelSound::PlayWinSound() {
  SoundManager* sm = SoundManager::instance.Get();
  if (sm && sm->soundEnable && audioSource) audioSource->Play();
}

ZEN_REGISTER(LevelSound, engine::Component) {}
