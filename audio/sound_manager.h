#pragma once
// The game's audio: effects and voices as one-shots on a shared source, background music
// with a 2 s fade between tracks, the drawing and page-turn sounds, and the sound and music
// switches kept in the preference store.
//
// Properties are accessor pairs: SoundEnable() / SetSoundEnable(bool),
// MusicEnable() / SetMusicEnable(bool).
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/type_registry.h"
#include "engine/time/routine.h"
#include "engine/time/scheduler.h"

class SoundManager : public engine::Component {
  ZEN_COMPONENT(SoundManager)
 public:
  using ClipList = std::vector<engine::AudioClip>;

  /// Music volume at the end of every fade, and volSound once started.
  static constexpr float kFullVolume = 0.7f;
  /// Seconds of a music change: half fading out, half fading in.
  static constexpr float kFadeDuration = 2.f;

  static engine::Handle<SoundManager> instance;

  ClipList listMusicGamePlay;
  ClipList listMusicMainMenu;
  ClipList listMusicSelectLevel;
  ClipList listDialogWin;   ///< voices of the win popup
  ClipList listDialogLose;  ///< voices of the lose popup

  engine::Handle<engine::AudioSource> audioSource;      ///< every one-shot plays here
  engine::Handle<engine::AudioSource> backGroundSound;  ///< the music
  engine::Handle<engine::AudioSource> nextPageLevelAudioSource;
  engine::Handle<engine::AudioSource> drawAudioSource;

  engine::AudioClip tickWin;
  engine::AudioClip hintButton;
  engine::AudioClip mainButton;
  engine::AudioClip playButton;
  engine::AudioClip sellecLevel;
  engine::AudioClip nextPageLv;
  engine::AudioClip failLv1;
  engine::AudioClip failLv2;

  float volSound = kFullVolume;  ///< [0, 1]: one-shot scale and full music volume
  bool soundEnable = true;       ///< effects, voices, drawing and page-turn sounds
  bool musicEnable = true;
  engine::TaskHandle coFadeBackgroundSound;  ///< the music fade now running, if any

  void Awake() override;
  void Start() override;

  bool SoundEnable() const { return soundEnable; }
  /// Sets the switch and stores it under "SoundKey".
  void SetSoundEnable(bool on);
  bool MusicEnable() const { return musicEnable; }
  /// Sets the switch and stores it under "MusicKey".
  void SetMusicEnable(bool on);

  /// One-shot at volSound; ignored when sound is off or the clip is empty.
  void PlayAudioClip(const engine::AudioClip& audio);
  /// One-shot of a uniformly random clip of the list; an empty list plays nothing.
  void PlayRandomAudioClip(const ClipList& listAudioClip);
  void PlayWin();
  void PlayLose();
  /// Starts the drawing sound unless it is playing.
  void PlayDraw();
  /// Starts the page-turn sound unless it is playing.
  void PlayNextPageLevel();

  /// Switches the music to a random track of `listBg`: at once when the music source has no
  /// clip, else through a 2 s fade that changes the track at its midpoint. An empty list
  /// changes nothing.
  void PlayBackgroundSound(const ClipList& listBg);
  /// Fades the music out, stops it and clears its clip 1 s after the call.
  void StopMusicSound();
  void UpdateVolume();
  void SoundBackground();
  /// Main-menu music when music is on, else stop.
  void UpdateSoundBG();
  /// Gameplay music when music is on, else stop.
  void UpdateSoundBGPlay();

  /// Advert notifications; the audio stays as it is.
  void MuteSoundWhenAdsOpen() {}
  void PlaySoundWhenAdsClose() {}

 private:
  /// Starts `source` unless it already plays or sounds are off; a trace record like a
  /// one-shot's, with "play".
  void PlayIfSilent(engine::AudioSource* source);
  /// Volume down from volSound to 0 over duration / 2, `callback`, back up, then 0.7.
  engine::Routine IEFadeInSound(engine::Handle<engine::AudioSource> source, float duration,
                                std::function<void()> callback);
  void StartFade(std::function<void()> midpoint);
  /// Assigns a random track of `list` to the music source and plays it.
  void PlayRandomTrack(const ClipList& list, const std::string& listName);
  /// Name of one of the three music lists for the trace ("other" for any other list).
  std::string MusicListName(const ClipList& list) const;
  /// Name of a named clip field holding `clip`, else the clip's file stem.
  std::string ClipName(const engine::AudioClip& clip) const;
  void PlayOneShot(const engine::AudioClip& clip);
};
