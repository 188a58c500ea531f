// Cost of the game's sound synthesis, of the sound device's mixing and of a particle step.
// Baselines in the same run: making a silent clip of the same length (the floor for any clip),
// mixing with no voice (the floor of a device buffer) and an empty engine frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/audio/VoiceMixer.h"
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

// One device buffer (1024 frames of 44.1 kHz stereo, 23.2 ms of sound) with N voices of a
// 22.05 kHz mono clip at odd pitches, some looping; `buffer_share_pct` is the mix against the
// buffer's own length, which the device callback must stay far inside.
void BM_MixDeviceBuffer(benchmark::State& state) {
  constexpr std::size_t kFrames = 1024;
  std::vector<std::int16_t> samples(22050);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>((i * 37) % 20000 - 10000);
  eng::VoiceMixer mixer(128);
  mixer.SetOutput(44100, 2);
  const auto voices = static_cast<std::size_t>(state.range(0));
  for (std::size_t v = 0; v < voices; ++v)
    mixer.Start(v, {samples.data(), samples.size(), 1, 22050},
                {true, 0.3f, 0.8f + 0.05f * static_cast<float>(v % 9)});
  std::vector<float> out(kFrames * 2);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mixer.Mix(out.data(), kFrames);
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double perBuffer = seconds / static_cast<double>(state.iterations());
  state.counters["buffer_share_pct"] = 100.0 * perBuffer / (kFrames / 44100.0);
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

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
