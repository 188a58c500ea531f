/*
 * Serves the game's clips from one recipe table and one cache of lazily synthesised clips. Known
 * clips, whether asked for by method, track number or name, go through Get, which makes the clip
 * object on the first request and returns that same object afterwards. Samples come later, when
 * something reads them; the prewarm functions read them early, on the calling thread or on a
 * worker. An unknown clip name or music number gives an empty clip, an unknown race track the
 * first race loop.
 */
#include "ui/sounds/GameClips.h"

#include <array>
#include <string>
#include <thread>

#include "engine/audio/Synth.h"
#include "ui/sounds/ClipRecipes.h"

namespace {

// A row with loopFrames set is a two-channel music loop and its seconds is ignored; a row with a
// null loopFrames is a one-channel effect measured by seconds.
struct Recipe {
  std::string_view name;
  std::vector<float> (*make)();
  // Get declares this length before make has run, so a recipe whose duration changes needs this
  // number changed too.
  float seconds;                // effects: the length the recipe makes
  std::size_t (*loopFrames)();  // music: the loop's length
};

// The values index both kRecipes and the cache in Get, so this order must match the table's rows.
// Effects must stay ahead of kMusicRace1, because PrewarmInBackground takes everything below it as
// effects.
enum ClipIndex {
  kJump,
  kDoubleJump,
  kCoin,
  kReappear,
  kBarrel,
  kSpike,
  kLaser,
  kFinishWhoosh,
  kButtonClick,
  kSpring,
  kCountdownTick,
  kCountdownGo,
  kStarReveal,
  kCoinChime,
  kChestOpen,
  kKeyGet,
  kMusicRace1,
  kMusicFail,
  kMusicComplete,
  kMusicRace2,
  kClipCount
};

namespace cr = clip_recipes;
// A forgotten last row would still compile: std::array fills the gap with an empty name and a null
// make.
constexpr std::array<Recipe, kClipCount> kRecipes{{
    {"jump", cr::Jump, 0.16f, nullptr},
    {"double_jump", cr::DoubleJump, 0.28f, nullptr},
    {"coin", cr::Coin, 0.42f, nullptr},
    {"reappear", cr::Reappear, 0.62f, nullptr},
    {"barrel", cr::Barrel, 0.56f, nullptr},
    {"spike", cr::Spike, 0.265f, nullptr},
    {"laser", cr::Laser, 0.28f, nullptr},
    {"finish_whoosh", cr::FinishWhoosh, 0.8f, nullptr},
    {"button_click", cr::ButtonClick, 0.05f, nullptr},
    {"spring", cr::Spring, 0.42f, nullptr},
    {"countdown_tick", cr::CountdownTick, 0.13f, nullptr},
    {"countdown_go", cr::CountdownGo, 0.47f, nullptr},
    {"star_reveal", cr::StarReveal, 0.6f, nullptr},
    {"coin_chime", cr::CoinChime, 0.15f, nullptr},
    {"chest_open", cr::ChestOpen, 0.75f, nullptr},
    {"key_get", cr::KeyGet, 0.45f, nullptr},
    {"music_race1", cr::RaceMusic, 0, cr::RaceMusicFrames},
    {"music_fail", cr::FailMusic, 0, cr::FailMusicFrames},
    {"music_complete", cr::CompleteMusic, 0, cr::CompleteMusicFrames},
    {"music_race2", cr::RaceMusic2, 0, cr::RaceMusic2Frames},
}};

constexpr std::array<std::string_view, 2> kRaceTracks{"race1", "race2"};
constexpr std::array<ClipIndex, 2> kRaceTrackClips{kMusicRace1, kMusicRace2};

// Every clip knows its length at once and synthesises when first heard on a sound device (or
// its samples are read), so building a scene's sound manager costs nothing and silent runs never
// pay for any of it.
const eng::AudioClip& Get(int index) {
  static std::array<eng::AudioClip, kClipCount> cache;
  eng::AudioClip& clip = cache[static_cast<std::size_t>(index)];
  // Filling an entry takes no lock, so PrewarmInBackground has to make its clips before its worker
  // starts.
  if (!clip) {
    const Recipe& r = kRecipes[static_cast<std::size_t>(index)];
    clip =
        r.loopFrames
            ? eng::AudioClip::Lazy(std::string(r.name), cr::kMusicRate, 2, r.loopFrames(), r.make)
            : eng::AudioClip::Lazy(std::string(r.name), eng::synth::kSampleRate, 1,
                                   eng::synth::Samples(r.seconds, eng::synth::kSampleRate), r.make);
  }
  return clip;
}

}  // namespace

const eng::AudioClip& GameClips::Jump() { return Get(kJump); }
const eng::AudioClip& GameClips::DoubleJump() { return Get(kDoubleJump); }
const eng::AudioClip& GameClips::Coin() { return Get(kCoin); }
const eng::AudioClip& GameClips::Reappear() { return Get(kReappear); }
const eng::AudioClip& GameClips::Barrel() { return Get(kBarrel); }
const eng::AudioClip& GameClips::Spike() { return Get(kSpike); }
const eng::AudioClip& GameClips::Laser() { return Get(kLaser); }
const eng::AudioClip& GameClips::FinishWhoosh() { return Get(kFinishWhoosh); }
const eng::AudioClip& GameClips::ButtonClick() { return Get(kButtonClick); }
const eng::AudioClip& GameClips::Spring() { return Get(kSpring); }
const eng::AudioClip& GameClips::CountdownTick() { return Get(kCountdownTick); }
const eng::AudioClip& GameClips::CountdownGo() { return Get(kCountdownGo); }
const eng::AudioClip& GameClips::StarReveal() { return Get(kStarReveal); }
const eng::AudioClip& GameClips::CoinChime() { return Get(kCoinChime); }
const eng::AudioClip& GameClips::ChestOpen() { return Get(kChestOpen); }
const eng::AudioClip& GameClips::KeyGet() { return Get(kKeyGet); }

// Track numbers are not ClipIndex values: 1 is the fail tune, index 17. The second race loop has
// no number here; RaceTrack and ByName reach it.
const eng::AudioClip& GameClips::Music(int track) {
  static const eng::AudioClip kNone;
  switch (track) {
    case 0:
      return Get(kMusicRace1);
    case 1:
      return Get(kMusicFail);
    case 2:
      return Get(kMusicComplete);
    default:
      return kNone;
  }
}

const eng::AudioClip& GameClips::RaceTrack(std::string_view name) {
  for (std::size_t i = 0; i < kRaceTracks.size(); ++i)
    if (kRaceTracks[i] == name) return Get(kRaceTrackClips[i]);
  return Get(kMusicRace1);
}

const std::vector<std::string_view>& GameClips::RaceTrackNames() {
  static const std::vector<std::string_view> names(kRaceTracks.begin(), kRaceTracks.end());
  return names;
}

const eng::AudioClip& GameClips::ByName(std::string_view name) {
  static const eng::AudioClip kNone;
  for (std::size_t i = 0; i < kRecipes.size(); ++i)
    if (kRecipes[i].name == name) return Get(static_cast<int>(i));
  return kNone;
}

const std::vector<std::string_view>& GameClips::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const Recipe& r : kRecipes) out.push_back(r.name);
    return out;
  }();
  return names;
}

// kChestOpenIndex and kKeyIndex in the header are positions in this list, so reordering it means
// changing them.
std::vector<eng::AudioClip> GameClips::Source1Clips() {
  return {ButtonClick(), ChestOpen(), KeyGet()};
}

std::vector<eng::AudioClip> GameClips::Source2Clips() {
  return {Coin(), DoubleJump(), Reappear(), Barrel(), Spike(), Laser(), Spring()};
}

std::vector<eng::AudioClip> GameClips::Source3Clips() {
  return {ButtonClick(), Jump(), FinishWhoosh(), CountdownTick(), CountdownGo()};
}

std::vector<eng::AudioClip> GameClips::MusicTracks() { return {Music(0), Music(1), Music(2)}; }

void GameClips::Prewarm() {
  for (int i = 0; i < kClipCount; ++i) Get(i).samples();
}

void GameClips::PrewarmInBackground() {
  // The clips are made here, on the main thread; only their sample synthesis moves to the
  // worker, effects first (a tap's sound is wanted soonest), then the first race track. The
  // other tracks stay on first need: made early they would only take memory. A clip asked for
  // meanwhile waits for it (each clip is made exactly once).
  static std::vector<eng::AudioClip> clips;
  // Declared after clips and so destroyed before it at exit: the jthread's destructor joins, and
  // the vector outlives the loop reading it.
  static std::jthread worker;
  // A finished thread stays joinable until joined, so a second call does nothing even after the
  // work is done.
  if (worker.joinable()) return;
  for (int i = 0; i < kMusicRace1; ++i) clips.push_back(Get(i));
  clips.push_back(Get(kMusicRace1));
  // The vector is complete by now and not changed again, so the worker reads it without a lock.
  worker = std::jthread([] {
    for (const eng::AudioClip& clip : clips) clip.samples();
  });
}
