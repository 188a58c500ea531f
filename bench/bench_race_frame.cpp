// Game logic of a race frame: the race scene set up as a headless run sets it up, a player who
// taps every 22 frames, and whole frames timed (scripts, physics, animation, UI layout and draw
// list; only the GL drawing of a window is left out). Counters, against the same run's clock:
//   frame_share = the frame's time / the 16.7 ms of a 60 Hz frame
//   speed       = game time / real time (how much faster than real time a headless race runs)
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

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

void BM_RaceFrame(benchmark::State& state) {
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
  double seconds = 0;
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
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kTimedFrames; ++i) Step(engine, kWarmUpFrames + i);
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      racing += BaseGame::GameManager::gameActive ? 1 : 0;
    }
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  const double frames = double(kTimedFrames) * double(state.iterations());
  const double perFrame = seconds / frames;
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["frame_share_pct"] = 100.0 * perFrame / kFrame;
  state.counters["speed_x_real_time"] = kFrame / perFrame;
  // Every timed stretch must be a race in progress, or the figure says nothing about races.
  state.counters["still_racing_pct"] = 100.0 * racing / double(state.iterations());
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
