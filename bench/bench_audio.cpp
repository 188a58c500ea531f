// Cost of the game's sound synthesis and of a particle step. Baselines in the same run: making a
// silent clip of the same length (the floor for any clip) and an empty engine frame.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "ui/sounds/ClipRecipes.h"

namespace {

using Recipe = std::vector<float> (*)();
constexpr Recipe kEffects[] = {
    clip_recipes::Jump,     clip_recipes::DoubleJump,   clip_recipes::Coin,
    clip_recipes::Reappear, clip_recipes::Barrel,       clip_recipes::Spike,
    clip_recipes::Laser,    clip_recipes::FinishWhoosh, clip_recipes::ButtonClick};

void BM_SilentClipOfRaceMusicLength(benchmark::State& state) {
  const std::size_t samples = 2 * clip_recipes::RaceMusicFrames();
  for (auto _ : state) {
    std::vector<float> silence(samples, 0.0f);
    auto clip = eng::AudioClip::FromFloat("silence", silence, clip_recipes::kMusicRate, 2);
    benchmark::DoNotOptimize(clip.id());
  }
}
BENCHMARK(BM_SilentClipOfRaceMusicLength)->Unit(benchmark::kMillisecond);

void BM_AllEffects(benchmark::State& state) {
  for (auto _ : state)
    for (Recipe make : kEffects) {
      auto clip = eng::AudioClip::FromFloat("fx", make(), eng::synth::kSampleRate, 1);
      benchmark::DoNotOptimize(clip.id());
    }
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

void BM_Music(benchmark::State& state) {
  const Recipe tracks[] = {clip_recipes::RaceMusic, clip_recipes::FailMusic,
                           clip_recipes::CompleteMusic};
  const Recipe make = tracks[state.range(0)];
  for (auto _ : state) {
    auto clip = eng::AudioClip::FromFloat("music", make(), clip_recipes::kMusicRate, 2);
    benchmark::DoNotOptimize(clip.id());
  }
}
BENCHMARK(BM_Music)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One engine frame with no effect, then with a full confetti shower and three bursts alive.
void BM_FrameWithParticles(benchmark::State& state) {
  eng::Engine engine;
  if (state.range(0)) {
    auto& confetti = eng::GameObject::Create("confetti")
                         .AddComponent<eng::ParticleSystem>(eng::ParticlePresets::Confetti());
    confetti.settings().maxParticles = 400;
    for (auto preset : {eng::ParticlePresets::CoinSparkle, eng::ParticlePresets::BarrelBlast,
                        eng::ParticlePresets::SpawnPuff}) {
      auto settings = preset();
      settings.loop = true;
      settings.rateOverTime = 40;
      eng::GameObject::Create("fx").AddComponent<eng::ParticleSystem>(settings);
    }
    for (int i = 0; i < 240; ++i) engine.Frame(1.0f / 60);  // reach a steady state
  }
  for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameWithParticles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
