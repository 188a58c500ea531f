// Game logic of a race frame: the race scene set up as a headless run sets it up, a player who
// taps every 22 frames, and whole frames timed (scripts, physics, animation, UI layout and draw
// list; only the GL drawing of a window is left out). Counters, against the same run's clock:
//   frame_share = the frame's time / the 16.7 ms of a 60 Hz frame
//   speed       = game time / real time (how much faster than real time a headless race runs)
// BM_RaceFrameColdCaches runs the same frames, half of them each after a pass that writes more
// memory than the caches hold, as a window's drawing does between two frames' game logic, and
// gives both kinds and their ratio (baseline: the frames that follow a frame directly).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "app/RunOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/ui/Screen.h"
#include "race/GameManager.h"
#include "scenes/Scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;  // the countdown and the first jumps
constexpr int kTimedFrames = 600;   // ten seconds of racing; level 1 lasts about seventeen
constexpr int kTapEvery = 22;

void Step(eng::Engine& engine, int frame) {
  const eng::Vec2 centre(540, 960);
  if (frame % kTapEvery == 0) eng::Input::QueuePointer(centre, true);
  if (frame % kTapEvery == 1) eng::Input::QueuePointer(centre, false);
  engine.Frame(kFrame);
}

// Sets up a headless race engine, and for each iteration loads the race, plays the warm-up
// untimed and hands the engine to `timed`; returns the share of iterations still racing.
template <class Timed>
double RaceIterations(benchmark::State& state, Timed timed) {
  eng::Log::SetEnabled(false);
  const auto data = std::filesystem::temp_directory_path() / "bench_race_frame";
  std::filesystem::remove_all(data);
  app::RunOptions options;
  options.headless = true;
  options.dataDir = data.string();
  eng::Platform::SetDataFolder(options.dataDir);
  eng::Prefs::Open(eng::Platform::DataFolder());
  app::InstallPlatformServices(options);
  eng::Platform::SetScreenSize(app::RunOptions::kHeadlessWidth, app::RunOptions::kHeadlessHeight);
  int racing = 0;
  {
    eng::Engine engine;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    for (auto _ : state) {
      state.PauseTiming();
      eng::Random::Seed(1);
      engine.LoadSceneNow("Game");
      for (int i = 0; i < kWarmUpFrames; ++i) Step(engine, i);
      state.ResumeTiming();
      timed(engine);
      racing += BaseGame::GameManager::gameActive ? 1 : 0;
    }
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  return 100.0 * racing / double(state.iterations());
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RaceFrame(benchmark::State& state) {
  double seconds = 0;
  const double racing = RaceIterations(state, [&](eng::Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimedFrames; ++i) Step(engine, kWarmUpFrames + i);
    seconds += SecondsSince(start);
  });
  const double frames = double(kTimedFrames) * double(state.iterations());
  const double perFrame = seconds / frames;
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["frame_share_pct"] = 100.0 * perFrame / kFrame;
  state.counters["speed_x_real_time"] = kFrame / perFrame;
  // Every timed stretch must be a race in progress, or the figure says nothing about races.
  state.counters["still_racing_pct"] = racing;
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// More than this machine's 32 MiB last-level cache and each core's 1 MiB L2, written with a
// stride of a cache line: every line and TLB entry of the game's state is gone afterwards.
constexpr std::size_t kEvictBytes = std::size_t{64} << 20;

void BM_RaceFrameColdCaches(benchmark::State& state) {
  std::vector<unsigned char> evict(kEvictBytes, 1);
  // Blocks of six frames (a whole number of physics steps), evicted and not in turn; the
  // first frame of a plain block still meets the caches an evicted frame left, so it is untimed.
  constexpr int kBlock = 6;
  double cold = 0, warm = 0;
  long coldFrames = 0, warmFrames = 0;
  const double racing = RaceIterations(state, [&](eng::Engine& engine) {
    for (int i = 0; i < kTimedFrames; ++i) {
      const bool evicted = (i / kBlock) % 2 == 0;
      if (evicted)
        for (std::size_t b = 0; b < evict.size(); b += 64) evict[b] += 1;
      const auto start = std::chrono::steady_clock::now();
      Step(engine, kWarmUpFrames + i);
      const double spent = SecondsSince(start);
      if (evicted) {
        cold += spent;
        ++coldFrames;
      } else if (i % kBlock != 0) {
        warm += spent;
        ++warmFrames;
      }
    }
  });
  benchmark::DoNotOptimize(evict.data());
  state.counters["cold_us_per_frame"] = cold / double(coldFrames) * 1e6;
  state.counters["warm_us_per_frame"] = warm / double(warmFrames) * 1e6;
  state.counters["cold_frame_share_pct"] = 100.0 * cold / double(coldFrames) / kFrame;
  state.counters["cold_over_warm"] = (cold / double(coldFrames)) / (warm / double(warmFrames));
  state.counters["still_racing_pct"] = racing;
}
BENCHMARK(BM_RaceFrameColdCaches)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
