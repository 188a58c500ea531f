// Tweens and animators per frame: cost per tween against a bare loop doing the same writes, cost
// per runner animator, and heap allocations per frame once running (should be 0).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerPoses.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocator; GCC cannot see that new and delete pair here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// Looping yoyo tweens on local positions, advanced through the tween system alone.
void BM_TweenSystemPerTween(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  auto& sys = engine.AddSystem<eng::TweenSystem>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& t = eng::GameObject::Create("t").transform();
    eng::Tween::LocalMove(t, eng::Vec3(1, 2, 3), 0.5f + 0.001f * static_cast<float>(i))
        .SetEase(eng::Ease::InOutQuad)
        .SetLoops(-1, eng::LoopType::Yoyo);
  }
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  const long before = g_allocations.load();
  for (auto _ : state) sys.Update(1.0f / 60);
  ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * n);
}

// Baseline: the same eased writes from a hand-written loop over the transforms.
void BM_BareLoopPerTween(benchmark::State& state) {
  eng::Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<eng::Transform*> ts;
  std::vector<float> elapsed(static_cast<std::size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) ts.push_back(&eng::GameObject::Create("t").transform());
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      float& e = elapsed[static_cast<std::size_t>(i)];
      e += 1.0f / 60;
      float d = 0.5f + 0.001f * static_cast<float>(i);
      float f = std::fmod(e, d) / d;
      float k = eng::EaseValue(eng::Ease::InOutQuad, f);
      ts[static_cast<std::size_t>(i)]->SetLocalPosition(eng::Vec3(1, 2, 3) * k);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}

// Runner animators running, advanced through the engine frame.
void BM_RunnerAnimatorsPerFrame(benchmark::State& state) {
  eng::Log::SetConsoleEnabled(false);
  eng::Engine engine;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& model = eng::GameObject::Create("Model");
    eng::BuildRunnerRig(model);
    auto& a = model.AddComponent<eng::Animator>(eng::RunnerController());
    a.SetBool("idle", false);
  }
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  const long before = g_allocations.load();
  for (auto _ : state) engine.Frame(1.0f / 60);
  ReportAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_TweenSystemPerTween)->Arg(100)->Arg(1000);
BENCHMARK(BM_BareLoopPerTween)->Arg(100)->Arg(1000);
BENCHMARK(BM_RunnerAnimatorsPerFrame)->Arg(3)->Arg(30);
BENCHMARK_MAIN();
