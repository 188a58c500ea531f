#include "ui/sounds/GameClips.h"

#include <array>
#include <string>
#include <thread>

#include "engine/audio/Synth.h"
#include "ui/sounds/ClipRecipes.h"

namespace {

struct Recipe {
  std::string_view name;
  std::vector<float> (*make)();
  std::size_t (*lazyFrames)();  // music: made when first heard
};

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
  kMusicRace,
  kMusicFail,
  kMusicComplete,
  kClipCount
};

constexpr std::array<Recipe, kClipCount> kRecipes{{
    {"jump", clip_recipes::Jump, nullptr},
    {"double_jump", clip_recipes::DoubleJump, nullptr},
    {"coin", clip_recipes::Coin, nullptr},
    {"reappear", clip_recipes::Reappear, nullptr},
    {"barrel", clip_recipes::Barrel, nullptr},
    {"spike", clip_recipes::Spike, nullptr},
    {"laser", clip_recipes::Laser, nullptr},
    {"finish_whoosh", clip_recipes::FinishWhoosh, nullptr},
    {"button_click", clip_recipes::ButtonClick, nullptr},
    {"music_race", clip_recipes::RaceMusic, clip_recipes::RaceMusicFrames},
    {"music_fail", clip_recipes::FailMusic, clip_recipes::FailMusicFrames},
    {"music_complete", clip_recipes::CompleteMusic, clip_recipes::CompleteMusicFrames},
}};

// Effects are synthesised on first use (a few milliseconds); music clips know their length at
// once and synthesise when first played on a sound device, so silent runs never pay for them.
const eng::AudioClip& Get(int index) {
  static std::array<eng::AudioClip, kClipCount> cache;
  eng::AudioClip& clip = cache[static_cast<std::size_t>(index)];
  if (!clip) {
    const Recipe& r = kRecipes[static_cast<std::size_t>(index)];
    clip = r.lazyFrames ? eng::AudioClip::Lazy(std::string(r.name), clip_recipes::kMusicRate, 2,
                                               r.lazyFrames(), r.make)
                        : eng::AudioClip::FromFloat(std::string(r.name), r.make(),
                                                    eng::synth::kSampleRate, 1);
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

const eng::AudioClip& GameClips::Music(int track) {
  static const eng::AudioClip kNone;
  if (track < 0 || track >= kMusicTracks) return kNone;
  return Get(kMusicRace + track);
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

std::vector<eng::AudioClip> GameClips::Source1Clips() { return {ButtonClick()}; }

std::vector<eng::AudioClip> GameClips::Source2Clips() {
  return {Coin(), DoubleJump(), Reappear(), Barrel(), Spike(), Laser()};
}

std::vector<eng::AudioClip> GameClips::Source3Clips() {
  return {ButtonClick(), Jump(), FinishWhoosh()};
}

std::vector<eng::AudioClip> GameClips::MusicTracks() { return {Music(0), Music(1), Music(2)}; }

void GameClips::Prewarm() {
  for (int i = 0; i < kClipCount; ++i) Get(i).samples();
}

void GameClips::PrewarmMusicInBackground() {
  // The clips are made here, on the main thread; only the sample synthesis of the music moves
  // to the worker. A clip asked for meanwhile waits for it (each clip is made exactly once).
  static std::vector<eng::AudioClip> music;
  static std::jthread worker;
  if (worker.joinable()) return;
  music = MusicTracks();
  worker = std::jthread([] {
    for (const eng::AudioClip& clip : music) clip.samples();
  });
}
