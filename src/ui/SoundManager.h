#pragma once
// Background music and sound effects through a fixed set of audio sources, with the class-wide
// music and sound switches that carry over from scene to scene. The last one created is `obj`.
// Build the audio sources before the manager (or on its object): it plays music when created.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class SoundManager : public eng::ComponentT<SoundManager> {
 public:
  // --- set by the scene -----------------------------------------------------------------
  /// Music sources; element 0 plays the background music; all mute and unmute together.
  std::vector<eng::Ref<eng::AudioSource>> MUSICSOURCE;
  eng::Ref<eng::AudioSource> SORUCE1;  // button sounds
  eng::Ref<eng::AudioSource> SOURCE2;  // runner sounds
  eng::Ref<eng::AudioSource> SOURCE3;  // button and jump sounds
  eng::Ref<eng::AudioSource> SOURCE4;  // a looping engine-like sound (see stopBikeSound)
  std::vector<eng::AudioClip> bg_music_clip;
  std::vector<eng::AudioClip> source1clips;
  std::vector<eng::AudioClip> source2clips;
  std::vector<eng::AudioClip> source3clips;
  std::vector<eng::AudioClip> source4clips;
  bool PlayMusicDefault = true;
  bool PlayMusicLoop = true;
  float bgMusicDelay = 0;

  // --- class-wide -----------------------------------------------------------------------
  static inline bool ismutemusic = false;
  static inline bool ismutesound = false;
  /// The sound manager created last.
  static inline eng::Ref<SoundManager> obj;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  /// Stored switch keys (1 on, 0 off).
  static constexpr const char* kMusicKey = "musicIsOn";
  static constexpr const char* kSoundsKey = "soundsIsOn";

  void OnCreate() override;
  /// The app leaving the screen holds the music; coming back lets it play on.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  /// Unless music is off: track 0 on music source 0, looping as asked, after `_delay` s.
  void PlayBgM(bool sloop, float _delay);
  /// The same with track `clipIndex`.
  void PlayBgOf(int clipIndex, bool needLoop, float _delay);
  /// Unless music is off, stops music source 0.
  void StopBgM();
  void DisableMusic();
  /// Unmutes the music sources and restarts track 0 in a loop.
  void EnableMusic();
  void DisableSounds();
  void EnableSounds();

  /// Unless sounds are off: plays clip `clipindex` of that source's list after `delayy` s.
  void PlaySource1Clip(int clipindex, float delayy);
  void PlaySource2Clip(int clipindex, float delayy);
  void PlaySource3Clip(int clipindex, float delayy, const std::string& Empty = "");
  /// As the others, but does nothing while source 4 is playing.
  void PlaySource4Clip(int clipindex, float delayy);
  /// Unless sounds are off, plays clip `clipindex` of source 1's list at once.
  void playButtonSound(int clipindex);
  void setPitch(float _pitch);
  void stopBikeSound();
  void StopSource2();
  bool IsSource2Playing() const;

 private:
  void PlayTrack(int clipIndex, bool loop, float delay);
  void PlayOn(const eng::Ref<eng::AudioSource>& source, const std::vector<eng::AudioClip>& clips,
              int index, float delay);
  std::vector<eng::AudioSource*> EffectSources() const;
  void HoldMusic(bool away);

  bool focused_ = true, paused_ = false;
  bool musicHeld_ = false;  // music source 0 was playing when the app left the screen
};
