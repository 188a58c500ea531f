#include "ui/sounds/GameClips.h"

#include <array>
#include <string>

#include "engine/audio/Synth.h"
#include "ui/sounds/ClipRecipes.h"

namespace {

struct Recipe {
  std::string_view name;
  std::vector<float> (*make)();
  int channels;
};

enum ClipIndex {
  kJump, kDoubleJump, kCoin, kReappear, kBarrel, kSpike, kLaser, kFinishWhoosh, kButtonClick,
  kMusicRace, kMusicFail, kMusicComplete, kClipCount
};

constexpr std::array<Recipe, kClipCount> kRecipes{{
    {"jump", clip_recipes::Jump, 1},
    {"double_jump", clip_recipes::DoubleJump, 1},
    {"coin", clip_recipes::Coin, 1},
    {"reappear", clip_recipes::Reappear, 1},
    {"barrel", clip_recipes::Barrel, 1},
    {"spike", clip_recipes::Spike, 1},
    {"laser", clip_recipes::Laser, 1},
    {"finish_whoosh", clip_recipes::FinishWhoosh, 1},
    {"button_click", clip_recipes::ButtonClick, 1},
    {"music_race", clip_recipes::RaceMusic, 2},
    {"music_fail", clip_recipes::FailMusic, 2},
    {"music_complete", clip_recipes::CompleteMusic, 2},
}};

// Synthesised on first use: start-up pays only for the sounds it plays.
const eng::AudioClip& Get(int index) {
  static std::array<eng::AudioClip, kClipCount> cache;
  eng::AudioClip& clip = cache[static_cast<std::size_t>(index)];
  if (!clip) {
    const Recipe& r = kRecipes[static_cast<std::size_t>(index)];
    clip = eng::AudioClip::FromFloat(std::string(r.name), r.make(), eng::synth::kSampleRate,
                                     r.channels);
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
  for (int i = 0; i < kClipCount; ++i) Get(i);
}
