// Cost per object per frame: objects that each have a per-frame component and a running sequence.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
class Spinner : public eng::ComponentT<Spinner> {
 public:
  void OnStart() override { StartRoutine("Pulse", Pulse()); }
  void OnUpdate() override { angle += 0.5f; }
  // The loop never ends on its own: each resume adds one to pulses, then co_await suspends it
  // again. Without that await the first run would never give control back.
  eng::Routine Pulse() {
    for (;;) {
      co_await eng::NextFrame();
      pulses++;
    }
  }
  float angle = 0;
  int pulses = 0;
};

void BM_FramePerObject(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) eng::GameObject::Create("o").AddComponent<Spinner>();
  // One frame runs before the timed loop, so work done only in the first frame stays out of the
  // figure.
  engine.Frame(1.0f / 60);
  for (auto _ : state) engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  // kIsRate divides the object updates by the elapsed time and kInvert flips the result into
  // seconds per object. With 1000 objects, 2000 iterations in 0.1 s give 0.1 / 2,000,000, shown as
  // 50n.
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Baseline: the same work as plain virtual calls on a vector, without the engine.
void BM_BareLoopPerObject(benchmark::State& state) {
  eng::Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Spinner>> items;
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<Spinner>());
  for (auto _ : state)
    for (auto& s : items) {
      s->OnUpdate();
      // Marks angle as used, so the compiler can't drop the additions.
      benchmark::DoNotOptimize(s->angle);
    }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations() * n),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

BENCHMARK(BM_FramePerObject)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BareLoopPerObject)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
