// Building a level layout as the race scene does (build it, then switch it off), for routes of
// growing length with a coin on every piece: the time per piece must stay flat (linear build).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "race/LevelData.h"
#include "race/LevelLoader.h"
#include "race/LevelParts.h"
#include "race/hazards/HazardProps.h"

namespace {

race::LevelData RouteOf(int pieces) {
  std::string text = R"({"level": 1, "route": [)";
  for (int i = 0; i < pieces; ++i) text += std::string(i ? "," : "") + R"({"length": 2.5})";
  text += R"(], "props": [)";
  for (int i = 0; i < pieces; ++i)
    text += std::string(i ? "," : "") + R"({"type": "coin", "at": )" + std::to_string(i) + "}";
  text += "]}";
  race::LevelData d;
  std::string error;
  race::ParseLevel(text, d, error);
  return d;
}

void BM_BuildLevel(benchmark::State& state) {
  eng::Log::SetEnabled(false);
  race::RegisterBuiltinProps();
  race::RegisterHazardProps();
  const race::LevelData data = RouteOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    eng::Engine engine;
    engine.AddSystem<eng::PhysicsSystem>();
    eng::GameObject& root = race::BuildLevelLayout(data, nullptr);
    root.SetActive(false);
    benchmark::DoNotOptimize(&root);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildLevel)->RangeMultiplier(2)->Range(125, 1000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
