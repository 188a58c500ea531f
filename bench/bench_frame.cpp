// Steady frame time of a scene of 500 lit meshes with the sun's shadow map, through the whole
// engine frame and the GLES 3 renderer (finished with glFinish, so the driver's work counts),
// against the same frame with the 500 meshes switched off (sky, ground, UI-less) in the same run.
// CPU time is the main thread's; on a software GL driver the rasteriser threads show in real
// time. Run from the release build:
//   cmake --preset release && cmake --build --preset release --target bench_frame
//   SDL_VIDEODRIVER=offscreen build/release/bench/bench_frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {

using eng::GameObject;
using eng::PrimitiveType;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Scene {
  GameObject* meshes = nullptr;

  explicit Scene(int count) {
    auto& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 9, -14});
    cam.transform().LookAt({0, 0, 10});
    cam.AddComponent<eng::Camera>();
    GameObject::Create("Sun").AddComponent<eng::Light>().transform().SetEulerAngles({50, -30, 0});
    auto& ground = GameObject::Create("Ground");
    ground.transform().SetLocalScale({4, 1, 6});
    ground.transform().SetPosition({0, 0, 15});
    ground.AddComponent<eng::MeshRenderer>(PrimitiveType::Plane, glm::vec4(0.4f, 0.8f, 0.4f, 1));
    meshes = &GameObject::Create("Meshes");
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                   PrimitiveType::Capsule, PrimitiveType::Cylinder};
    for (int i = 0; i < count; ++i) {
      auto& o = GameObject::Create("m", meshes);
      int x = i % 20, z = i / 20;
      o.transform().SetPosition({-9.5f + x, 0.5f, z * 1.2f});
      o.transform().SetLocalScale(glm::vec3(0.6f));
      glm::vec4 color(0.3f + 0.03f * x, 0.4f + 0.02f * z, 0.9f - 0.03f * x, 1);
      o.AddComponent<eng::MeshRenderer>(kinds[i % 4], color);
    }
  }
};

void BM_Frame500LitMeshesWithShadows(benchmark::State& state) {
  platform::WindowOptions o;
  o.hidden = true;
  o.multisample = static_cast<int>(state.range(0));
  auto window = platform::SdlWindow::Create(o);
  if (!window) {
    state.SkipWithError("no GLES 3 context (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  eng::Engine engine;
  eng::Camera::SetScreenSize(window->drawableSize().x, window->drawableSize().y);
  auto& rs = engine.AddSystem<eng::RenderSystem>();
  auto renderer = eng::gl::GlRenderer::Create();
  auto* gl = renderer.get();
  rs.SetRenderer(std::move(renderer));
  Scene scene(500);
  auto frame = [&engine](double& cpu, double& wall) {
    const double c0 = ThreadCpuSeconds();
    const auto w0 = std::chrono::steady_clock::now();
    engine.Frame(1.0f / 60);
    glFinish();
    cpu += ThreadCpuSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  };
  double warm = 0, warmWall = 0;
  for (int i = 0; i < 5; ++i) frame(warm, warmWall);  // uploads and shader warm-up
  double cpu = 0, wall = 0, baseCpu = 0, baseWall = 0;
  for (auto _ : state) {
    scene.meshes->SetActive(false);
    frame(baseCpu, baseWall);
    scene.meshes->SetActive(true);
    double c = 0, w = 0;
    frame(c, w);
    cpu += c;
    wall += w;
    state.SetIterationTime(c);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["meshes"] = gl->stats().meshesDrawn;
  state.counters["casters"] = gl->stats().shadowCasters;
  state.counters["cpu_ms"] = cpu / n * 1e3;
  state.counters["wall_ms"] = wall / n * 1e3;
  state.counters["empty_cpu_ms"] = baseCpu / n * 1e3;
  state.counters["empty_wall_ms"] = baseWall / n * 1e3;
  state.counters["cpu_ratio"] = baseCpu > 0 ? cpu / baseCpu : 0;
  rs.SetRenderer(nullptr);
}
BENCHMARK(BM_Frame500LitMeshesWithShadows)
    ->ArgName("msaa")
    ->Arg(4)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
