// Physics cost of a race: runners built as in the game (a root moved by script, a child capsule
// body on layer 9) on a path of platform pieces, each runner casting one forward and one downward
// ray per step. Baselines in the same run: the same frame without physics objects, and the
// steps without rays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

// Counts heap allocations, so the step can be shown to allocate nothing. (GCC flags the
// malloc/free pair of a replaced global new/delete once inlined; the pairing is correct.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::size_t g_allocations = 0;
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using eng::Vec3;

constexpr float kPathLength = 60.0f;
constexpr int kPathMask = 1 << 8;
constexpr int kLookAheadMask = (1 << 8) | (1 << 10) | (1 << 11) | (1 << 12);

class BenchRunner : public eng::ComponentT<BenchRunner> {
 public:
  eng::Ref<eng::Rigidbody> body;
  bool castRays = true;
  int hits = 0;
  void OnFixedStep() override {
    eng::Transform& t = transform();
    t.Translate(Vec3(4.0f * eng::Time::deltaTime(), 0, 0));
    if (t.position().x > kPathLength) t.Translate(Vec3(-kPathLength, 0, 0));
    if (!castRays) return;
    eng::RaycastHit hit;
    Vec3 from = body->transform().position();
    hits += eng::Physics::Raycast(from, body->transform().forward(), 0.6f, hit, kLookAheadMask);
    hits += eng::Physics::Raycast(from, Vec3(0, -1, 0), 2.5f, hit, kPathMask);
  }
};

struct Race {
  std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
  std::vector<BenchRunner*> runners;

  Race(int count, bool castRays, bool withPhysics = true) {
    eng::Log::SetEnabled(false);
    if (withPhysics) engine->AddSystem<eng::PhysicsSystem>();
    eng::Physics::IgnoreLayerCollision(9, 9);
    // Path pieces with small gaps, wide enough for every lane.
    const float width = 1.0f + count * 0.05f;
    for (int i = 0; i * 2.0f < kPathLength + 4; ++i) {
      auto& piece = eng::GameObject::Create("Piece");
      piece.SetLayer(8);
      piece.transform().SetPosition(Vec3(i * 2.0f, -0.5f, 0));
      if (withPhysics) piece.AddComponent<eng::BoxCollider>().SetSize(Vec3(1.8f, 1, width * 2));
    }
    for (int i = 0; i < count; ++i) {
      auto& root = eng::GameObject::Create("Runner");
      root.transform().SetPosition(Vec3(i * 0.37f, 0, (i % 20 - 10) * 0.05f * count / 20.0f));
      auto& r = root.AddComponent<BenchRunner>();
      r.castRays = castRays && withPhysics;
      auto& bodyObj = eng::GameObject::Create("Body", &root);
      bodyObj.SetLayer(9);
      bodyObj.transform().SetLocalPosition(Vec3(0, 1.0f, 0));
      if (withPhysics) {
        auto& cap = bodyObj.AddComponent<eng::CapsuleCollider>();
        cap.SetRadius(0.3f);
        cap.SetHeight(1.6f);
        cap.SetCenter(Vec3(0, 0.8f, 0));
        auto& rb = bodyObj.AddComponent<eng::Rigidbody>();
        rb.SetFreezeRotation(true);
        r.body = &rb;
      } else {
        r.body = nullptr;
      }
      runners.push_back(&r);
    }
    // Settle: the bodies land on the path.
    for (int i = 0; i < 100; ++i) engine->Frame(eng::Time::kFixedStep);
  }
};

// One frame of one physics step, with no physics objects: what the engine costs anyway.
void BM_FrameWithoutPhysics(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)), false, false);
  for (auto _ : state) race.engine->Frame(eng::Time::kFixedStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWithoutPhysics)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepNoRays(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)), false);
  for (auto _ : state) race.engine->Frame(eng::Time::kFixedStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStepNoRays)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

// The race case: step plus a forward and a downward ray per runner.
void BM_PhysicsStep(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)), true);
  std::size_t before = g_allocations;
  for (auto _ : state) race.engine->Frame(eng::Time::kFixedStep);
  state.counters["allocs_per_step"] =
      static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations());
  int hits = 0;
  for (auto* r : race.runners) hits += r->hits;
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsStep)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

// One forward look-ahead ray in the world of N runners (items = rays).
void BM_Raycast(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)), false);
  std::size_t i = 0;
  for (auto _ : state) {
    BenchRunner* r = race.runners[i++ % race.runners.size()];
    eng::RaycastHit hit;
    Vec3 from = r->body->transform().position();
    benchmark::DoNotOptimize(eng::Physics::Raycast(from, Vec3(1, 0, 0), 0.6f, hit, kLookAheadMask));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Raycast)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kNanosecond);

void BM_RaycastDown(benchmark::State& state) {
  Race race(static_cast<int>(state.range(0)), false);
  std::size_t i = 0;
  for (auto _ : state) {
    BenchRunner* r = race.runners[i++ % race.runners.size()];
    eng::RaycastHit hit;
    Vec3 from = r->body->transform().position();
    benchmark::DoNotOptimize(eng::Physics::Raycast(from, Vec3(0, -1, 0), 2.5f, hit, kPathMask));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastDown)->Arg(3)->Arg(30)->Arg(300)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
