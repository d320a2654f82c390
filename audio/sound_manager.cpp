/*
 * Plays the game's effects, voices and music through audio sources assigned to one manager that
 * outlives scene changes. Effects check the sound switch and go out as one-shots, while a music
 * change runs as a coroutine that lowers the volume, swaps or stops the track at the midpoint and
 * raises the volume again. One task handle holds the current fade, so a new request replaces the
 * one before it. Awake loads both switches from the settings before Start uses them to choose
 * between menu music and silence.
 */
#include "audio/sound_manager.h"

#include <algorithm>
#include <utility>

#include "engine/log/trace.h"
#include "engine/math/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "settings/section_settings.h"

namespace {
// An empty handle is skipped, since a fade spans many frames and its source may go away meanwhile.
void SetVolume(const engine::Handle<engine::AudioSource>& source, float volume) {
  if (engine::AudioSource* s = source.Get()) s->SetVolume(volume);
}
}  // namespace

engine::Handle<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
  // The first manager becomes the instance and is kept across scenes; a later one destroys its own
  // object.
  if (!instance) {
    instance = this;
    gameObject()->persistent = true;
  } else {
    scene()->Destroy(gameObject());
  }
  soundEnable = SectionSettings::SoundEnable();
  musicEnable = SectionSettings::MusicEnable();
}

void SoundManager::Start() {
  // A second manager is already on its way out.
  if (instance != this) return;
  volSound = kFullVolume;
  SetVolume(backGroundSound, kFullVolume);
  if (musicEnable)
    PlayBackgroundSound(listMusicMainMenu);
  else
    StopMusicSound();
}

void SoundManager::SetSoundEnable(bool on) {
  soundEnable = on;
  SectionSettings::SetSoundEnable(on);
}

// Changes the flag and the stored setting only. The current track plays on until UpdateSoundBG or
// UpdateSoundBGPlay acts on the new value.
void SoundManager::SetMusicEnable(bool on) {
  musicEnable = on;
  SectionSettings::SetMusicEnable(on);
}

// Clips are compared by value, so when two fields hold the same clip, the one earlier in the table
// gives the name.
std::string SoundManager::ClipName(const engine::AudioClip& clip) const {
  const std::pair<const engine::AudioClip*, const char*> named[] = {
      {&tickWin, "tickWin"},       {&hintButton, "hintButton"},   {&mainButton, "mainButton"},
      {&playButton, "playButton"}, {&sellecLevel, "sellecLevel"}, {&nextPageLv, "nextPageLv"},
      {&failLv1, "failLv1"},       {&failLv2, "failLv2"}};
  for (auto& [field, name] : named)
    if (*field == clip) return name;
  return clip.name();
}

// Does not look at soundEnable; both callers test it first.
void SoundManager::PlayOneShot(const engine::AudioClip& clip) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || clip.empty()) return;
  source->PlayOneShot(clip, volSound);
  engine::trace::Write({{"sound", "oneshot"}, {"clip", ClipName(clip)}});
}

void SoundManager::PlayAudioClip(const engine::AudioClip& audio) {
  if (soundEnable) PlayOneShot(audio);
}

void SoundManager::PlayRandomAudioClip(const ClipList& listAudioClip) {
  if (!soundEnable || listAudioClip.empty()) return;
  int count = static_cast<int>(listAudioClip.size());
  // The upper bound has to be exclusive: 3 clips allow the indexes 0, 1 and 2.
  PlayOneShot(listAudioClip[static_cast<size_t>(engine::Random::Range(0, count))]);
}

void SoundManager::PlayWin() { PlayRandomAudioClip(listDialogWin); }

void SoundManager::PlayLose() { PlayRandomAudioClip(listDialogLose); }

void SoundManager::PlayDraw() { PlayIfSilent(drawAudioSource.Get()); }

void SoundManager::PlayNextPageLevel() { PlayIfSilent(nextPageLevelAudioSource.Get()); }

void SoundManager::PlayIfSilent(engine::AudioSource* source) {
  // A request made while the sound is still playing lets it run on instead of restarting it.
  if (!soundEnable || !source || source->isPlaying()) return;
  source->Play();
  engine::trace::Write({{"sound", "play"}, {"clip", source->clip.name()}});
}

// Lists are told apart by address, not content, so a copy of the gameplay list would be named
// "other".
std::string SoundManager::MusicListName(const ClipList& list) const {
  if (&list == &listMusicGamePlay) return "gameplay";
  if (&list == &listMusicMainMenu) return "menu";
  if (&list == &listMusicSelectLevel) return "select";
  return "other";
}

void SoundManager::PlayRandomTrack(const ClipList& list, const std::string& listName) {
  engine::AudioSource* music = backGroundSound.Get();
  if (!music || list.empty()) return;
  int count = static_cast<int>(list.size());
  music->clip = list[static_cast<size_t>(engine::Random::Range(0, count))];
  music->Play();
  engine::trace::Write({{"music", "play"}, {"list", listName}, {"clip", music->clip.name()}});
}

void SoundManager::PlayBackgroundSound(const ClipList& listBg) {
  engine::AudioSource* music = backGroundSound.Get();
  if (!musicEnable || !music || listBg.empty()) return;
  // Named before the lambda copies the list, because the copy has another address.
  std::string listName = MusicListName(listBg);
  // With no clip there is nothing to fade out. A fade still in its rising half, as after a stop,
  // carries on and raises the volume of the new track.
  if (music->clip.empty()) {
    PlayRandomTrack(listBg, listName);
    return;
  }
  // The list is copied: a caller's temporary must outlive the 1 s to the midpoint.
  StartFade([this, list = listBg, listName] { PlayRandomTrack(list, listName); });
}

void SoundManager::StopMusicSound() {
  StartFade([this] {
    if (engine::AudioSource* music = backGroundSound.Get()) {
      music->Stop();
      // The empty clip tells PlayBackgroundSound that its next track can start at once.
      music->clip = {};
    }
    engine::trace::Write({{"music", "stop"}});
  });
}

void SoundManager::StartFade(std::function<void()> midpoint) {
  // Two fades would fight over the volume. Stopping the old one also drops its midpoint if that
  // was not reached, so of several quick requests only the last changes the track.
  coFadeBackgroundSound.Stop();
  coFadeBackgroundSound = engine::Scheduler::Of(*scene()).StartRoutine(
      this, IEFadeInSound(backGroundSound, kFadeDuration, std::move(midpoint)));
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle after the first co_await.
engine::Routine SoundManager::IEFadeInSound(engine::Handle<engine::AudioSource> source,
                                            float duration, std::function<void()> callback) {
  const double half = duration / 2.0;
  double t = 0;
  while (t < half) {
    t += scene()->clock.deltaTime;
    // With volSound 0.7 and half 1 s, t = 0.25 gives 0.7 * 0.75 = 0.525. The last step usually
    // overshoots half, and min keeps the volume from going below 0.
    SetVolume(source, volSound * (1.f - static_cast<float>(std::min(t / half, 1.0))));
    co_await engine::NextFrame{};
  }
  // Silence comes before the callback, so a new track starts unheard and is then faded in.
  SetVolume(source, 0);
  if (callback) callback();
  t = 0;
  while (t < half) {
    t += scene()->clock.deltaTime;
    SetVolume(source, volSound * static_cast<float>(std::min(t / half, 1.0)));
    co_await engine::NextFrame{};
  }
  SetVolume(source, kFullVolume);
}

void SoundManager::UpdateVolume() {
  volSound = kFullVolume;
  SetVolume(backGroundSound, kFullVolume);
}

// Brings the music to volSound at once, without a fade.
void SoundManager::SoundBackground() { SetVolume(backGroundSound, volSound); }

void SoundManager::UpdateSoundBG() {
  if (musicEnable)
    PlayBackgroundSound(listMusicMainMenu);
  else
    StopMusicSound();
}

void SoundManager::UpdateSoundBGPlay() {
  if (musicEnable)
    PlayBackgroundSound(listMusicGamePlay);
  else
    StopMusicSound();
}

// The two switches are not registered because Awake reads them from the settings. A loaded
// volSound lasts only until Start sets it to kFullVolume.
ZEN_REGISTER(SoundManager, engine::Component) {
  type.Field("listMusicGamePlay", &SoundManager::listMusicGamePlay)
      .Field("listMusicMainMenu", &SoundManager::listMusicMainMenu)
      .Field("listMusicSelectLevel", &SoundManager::listMusicSelectLevel)
      .Field("listDialogWin", &SoundManager::listDialogWin)
      .Field("listDialogLose", &SoundManager::listDialogLose)
      .Field("audioSource", &SoundManager::audioSource)
      .Field("backGroundSound", &SoundManager::backGroundSound)
      .Field("nextPageLevelAudioSource", &SoundManager::nextPageLevelAudioSource)
      .Field("drawAudioSource", &SoundManager::drawAudioSource)
      .Field("tickWin", &SoundManager::tickWin)
      .Field("hintButton", &SoundManager::hintButton)
      .Field("mainButton", &SoundManager::mainButton)
      .Field("playButton", &SoundManager::playButton)
      .Field("sellecLevel", &SoundManager::sellecLevel)
      .Field("nextPageLv", &SoundManager::nextPageLv)
      .Field("failLv1", &SoundManager::failLv1)
      .Field("failLv2", &SoundManager::failLv2)
      .Field("volSound", &SoundManager::volSound);
}
