/*
 * Plays the win clip through the source that Start looks up, then writes a trace record with the
 * clip's name. When sound is off or there is no clip, neither happens.
 */
#include "level_blocks/level_sound.h"

#include "audio/sound_manager.h"
#include "engine/log/trace.h"
#include "engine/scene/game_object.h"

void LevelSound::Start() { audioSource = gameObject()->GetComponent<engine::AudioSource>(); }

void LevelSound::PlayWinSound() {
  SoundManager* sm = SoundManager::instance.Get();
  if (!sm || !sm->soundEnable || !audioSource || audioSource->clip.empty()) return;
  audioSource->Play();
  engine::trace::Record r;
  r["sound"] = "level";
  r["clip"] = audioSource->clip.name();
  engine::trace::Write(std::move(r));
}

ZEN_REGISTER(LevelSound, engine::Component) {}
