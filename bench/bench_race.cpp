// Headless races as the level checks run them: the race scene loaded from the level files at a
// stored level, then raced by the scripted good player to the user's arrival. The figure is game
// time over wall time ("x_real_time"); the scene load alone is timed beside it.
//   bench_race --benchmark_filter=AllLevels   every level once per iteration
#include <benchmark/benchmark.h>

#include <memory>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "platform/headless/HeadlessPlatform.h"
#include "progress/GameEnums.h"
#include "progress/PreferenceFlags.h"
#include "race/LevelValidator.h"
#include "scenes/Scenes.h"

namespace {

// The game's engine, headless, with the tutorial already done (it would freeze levels 1 and 2).
struct Session {
  eng::Engine engine;
  Session() {
    eng::Log::SetEnabled(false);
    eng::Random::Seed(0);
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
    eng::Prefs::OpenInMemory();
    app::RunOptions options;
    options.headless = true;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    for (const char* flag : {"help1", "help2", "help3", "helpsFinished"})
      PreferenceFlags::SetFlag(flag, true);
    engine.LoadSceneNow("Game");
  }
  ~Session() {
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }
  void Load(int level) {
    eng::Time::SetTimeScale(1);
    eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
    engine.LoadSceneNow("Game");
  }
  // Loads and races `level`; returns the game seconds it took.
  double Race(int level) {
    const double start = eng::Time::unscaledTime();
    Load(level);
    const race::RaceReport r = race::PlayLoadedRace(engine, race::ValidatorSettings{});
    benchmark::DoNotOptimize(r.userTime);
    return eng::Time::unscaledTime() - start;
  }
};

void ReportRaceSpeed(benchmark::State& state, double gameSeconds) {
  state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

// One race of the level given as the argument.
void BM_Race(benchmark::State& state) {
  Session s;
  double game = 0;
  for (auto _ : state) game += s.Race(static_cast<int>(state.range(0)));
  ReportRaceSpeed(state, game);
}
BENCHMARK(BM_Race)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every level of the game raced once per iteration.
void BM_RaceAllLevels(benchmark::State& state) {
  Session s;
  const int count = race::LoadedLevelCount();
  double game = 0;
  for (auto _ : state)
    for (int level = 1; level <= count; ++level) game += s.Race(level);
  ReportRaceSpeed(state, game);
  state.counters["levels"] = count;
}
BENCHMARK(BM_RaceAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The race scene's load alone (level given as the argument), the part of a race paid per race.
void BM_LoadRaceScene(benchmark::State& state) {
  Session s;
  for (auto _ : state) s.Load(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadRaceScene)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
