#pragma once
// The game's sounds, synthesised on first use and cached for the run: the effects of the race
// and the pages, and the music (two race loops, the fail page, level complete).

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

class GameClips {
 public:
  // effects (each under a second)
  static const eng::AudioClip& Jump();
  static const eng::AudioClip& DoubleJump();
  static const eng::AudioClip& Coin();
  static const eng::AudioClip& Reappear();
  static const eng::AudioClip& Barrel();
  static const eng::AudioClip& Spike();
  static const eng::AudioClip& Laser();
  static const eng::AudioClip& FinishWhoosh();
  static const eng::AudioClip& ButtonClick();
  static const eng::AudioClip& Spring();
  static const eng::AudioClip& CountdownTick();
  static const eng::AudioClip& CountdownGo();
  /// A star landing on the level-complete page.
  static const eng::AudioClip& StarReveal();
  /// One of the coins flying into the wallet on the result and chest pages.
  static const eng::AudioClip& CoinChime();
  /// A chest's lid opening on the chest page.
  static const eng::AudioClip& ChestOpen();
  /// A key earned at the finish, on its way to the key row.
  static const eng::AudioClip& KeyGet();

  /// Music track 0 the first race loop, 1 fail page, 2 level complete; an empty clip otherwise.
  static const eng::AudioClip& Music(int track);
  static constexpr int kMusicTracks = 3;
  /// The race loop a level theme names ("race1", "race2"); the first one for any other name,
  /// so a theme naming a track that does not exist still races to music.
  static const eng::AudioClip& RaceTrack(std::string_view name);
  /// The names RaceTrack knows, in order.
  static const std::vector<std::string_view>& RaceTrackNames();

  /// A clip by name (see Names(): "jump", "coin", ..., "music_race1"); empty if unknown.
  static const eng::AudioClip& ByName(std::string_view name);
  static const std::vector<std::string_view>& Names();

  // The clip lists of the sound manager, in the index order the race plays them by.
  /// Effect source 2 (runner): coin, double jump, reappear, barrel, spike, laser, spring.
  static std::vector<eng::AudioClip> Source2Clips();
  /// Effect source 3 (buttons and jumps): button click, jump, finish whoosh, countdown tick, go.
  static std::vector<eng::AudioClip> Source3Clips();
  /// Effect source 1 (button sounds and the pages' rewards): button click, chest open, key.
  static std::vector<eng::AudioClip> Source1Clips();
  static constexpr int kChestOpenIndex = 1;  // in Source1Clips()
  static constexpr int kKeyIndex = 2;        // in Source1Clips()
  /// Background tracks 0..2.
  static std::vector<eng::AudioClip> MusicTracks();

  /// Synthesises every clip now (tools and tests; the game relies on first use instead).
  static void Prewarm();
  /// Starts synthesising the effects and then the first race track on a worker thread so that
  /// first plays do not wait; call once, after the first frames, when sound is on.
  static void PrewarmInBackground();
};
