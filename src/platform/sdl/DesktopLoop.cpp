#include "platform/sdl/DesktopLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/time/Time.h"

namespace platform {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kUnfocusedHz = 20.0;  // still drawn, but gently, behind other windows

// Benchmarks ask for a line on standard output when the first and the second frame (the start
// scene animating) are on screen.
void ReportPresented(long frame) {
  if (frame > 1) return;
  const char* flag = std::getenv("PD_REPORT_FIRST_FRAME");
  if (!flag || !*flag) return;
  std::fputs(frame == 0 ? "first frame presented\n" : "second frame presented\n", stdout);
  std::fflush(stdout);
}

// The level of a first start: from the driver's name, lowered by a short timed probe of fill
// when the name promises more than the GPU draws (the probe only ever lowers it).
eng::QualityLevel DetectQuality(glm::ivec2 drawable) {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const eng::QualityLevel named = eng::QualityForRenderer(name ? name : "");
  if (named == eng::QualityLevel::Low) {
    eng::Log::Info("quality low for the renderer {}", name ? name : "?");
    return named;
  }
  double probeMs = 0;
  if (auto probe = eng::gl::GlRenderer::Create()) probeMs = probe->ProbeFrameMs(drawable);
  const eng::QualityLevel level = eng::LowerForProbe(named, probeMs);
  eng::Log::Info("quality {} for the renderer {} (probe frame {:.1f} ms)", eng::QualityName(level),
                 name ? name : "?", probeMs);
  return level;
}

// Without a known level the driver is asked first, through a window without multisampling;
// a level that wants multisampling then reopens it (only on that first start).
std::unique_ptr<SdlWindow> OpenWindow(const DesktopOptions& options, eng::QualityLevel& level) {
  WindowOptions w = options.window;
  if (options.quality) {
    level = *options.quality;
    w.multisample = eng::SettingsFor(level).msaaSamples;
    return SdlWindow::Create(w);
  }
  w.multisample = 0;
  auto window = SdlWindow::Create(w);
  if (!window) return nullptr;
  level = DetectQuality(window->drawableSize());
  if (options.qualityDetected) options.qualityDetected(level);
  w.multisample = eng::SettingsFor(level).msaaSamples;
  if (w.multisample == 0) return window;
  window.reset();
  return SdlWindow::Create(w);
}

}  // namespace

int RunDesktop(eng::Engine& engine, const DesktopOptions& options) {
  eng::QualityLevel level = eng::QualityLevel::High;
  auto window = OpenWindow(options, level);
  if (!window) return 1;
  auto renderer = eng::gl::GlRenderer::Create();
  if (!renderer) {
    eng::Log::Error("the renderer could not start on this OpenGL ES driver");
    return 1;
  }
  renderer->SetQuality(eng::SettingsFor(level));
  eng::ParticleSystem::SetEmissionShare(eng::SettingsFor(level).particleShare);
  const bool offline = !options.screenshot.empty();
  // A window keeps showing its last frame; a screenshot run reads every frame's pixels back.
  renderer->SetSkipUnchanged(!offline);
  eng::gl::GlRenderer& gl = *renderer;
  auto* system = engine.GetSystem<eng::RenderSystem>();
  if (!system) system = &engine.AddSystem<eng::RenderSystem>();
  system->SetRenderer(std::move(renderer));

  if (offline && options.seconds < 0)
    eng::Log::Warning("--screenshot needs --seconds; taking the first frame");
  const double stopAt = offline && options.seconds < 0 ? 0.0 : options.seconds;
  int status = 0;
  long presented = 0;
  auto last = std::chrono::steady_clock::now();
  eng::FrameTimer* timer = engine.frameTimer();
  for (;;) {
    // A timed frame runs from its events to its swap; the wait for the next is not in it.
    eng::FrameReading eventsAt;
    if (timer) {
      timer->BeginFrame();
      eventsAt = timer->Now();
    }
    window->PollEvents(engine);
    if (timer) timer->Add(eng::FramePart::Events, timer->Now() - eventsAt);
    if (window->quitRequested()) break;
    if (window->TakeExposed()) gl.ForceRedraw();
    if (!offline) gl.SetBackBufferAge(window->BackBufferAge());
    // Minimised: one frame tells the game it is paused, then nothing runs until restored.
    if (!offline && window->minimized() && engine.paused()) {
      window->WaitEvents(0.25);
      last = std::chrono::steady_clock::now();
      continue;
    }
    auto now = std::chrono::steady_clock::now();
    double dt = offline ? kFixedFrame : std::chrono::duration<double>(now - last).count();
    last = now;
    if (options.runFrame)
      options.runFrame(static_cast<float>(dt));
    else
      engine.Frame(static_cast<float>(dt));
    const bool done = stopAt >= 0 && eng::Time::unscaledTime() >= stopAt - 1e-6;
    if (done && offline && !eng::SavePng(gl.ReadPixels(), options.screenshot)) status = 1;
    // A frame that looks like the last one is not presented: the game still runs at the display's
    // rate, but the GL driver has nothing to do.
    const bool drew = system->drewLastFrame();
    if (drew) {
      const eng::FrameReading presentAt = timer ? timer->Now() : eng::FrameReading{};
      window->Present();
      if (timer) timer->Add(eng::FramePart::Present, timer->Now() - presentAt);
      ReportPresented(presented++);
    }
    if (timer) timer->EndFrame();
    if (done || (options.afterFrame && !options.afterFrame())) break;
    if (!offline) window->Pace(!window->hasFocus() ? kUnfocusedHz : drew ? 0 : window->refreshHz());
  }
  // GL objects go before their context.
  system->SetRenderer(nullptr);
  return status;
}

}  // namespace platform
