/*
 * Runs the shared frame function with a fixed frame length, so game time does not depend on how
 * fast the machine is. Driver mode takes precedence over --seconds and prints no summary, which
 * keeps standard output to replies alone.
 */
#include "app/Headless.h"

#include <cmath>
#include <iostream>

#include "app/Driver.h"
#include "app/Loop.h"
#include "app/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/platform.h"

namespace app {

int RunHeadless(eng::Engine& engine, const RunOptions& options) {
  // Each side falls back to its own default, so --width alone keeps the default height.
  eng::Platform::SetScreenSize(options.width > 0 ? options.width : RunOptions::kHeadlessWidth,
                               options.height > 0 ? options.height : RunOptions::kHeadlessHeight);
  if (!options.screenshot.empty())
    eng::Log::Warning("--screenshot needs a window; no picture is taken in a headless run");
  auto frame = [&engine] { RunFrame(engine, RunOptions::kFixedFrame); };
  if (options.drive) {
    Driver driver(engine, frame);
    driver.Run(std::cin, std::cout);
    return 0;
  }
  if (!options.seconds) {
    eng::Log::Info("running headless until interrupted");
    while (!QuitRequested()) frame();
  } else {
    // Rounds to the nearest frame: 0.5 s gives 30, and 0.008 s, being 0.48 of a frame, gives none.
    const auto frames = static_cast<long long>(std::llround(*options.seconds * 60.0));
    for (long long i = 0; i < frames && !QuitRequested(); ++i) frame();
  }
  // Without a window nothing shows how the run went; one line says it.
  std::cout << RunSummary(eng::DebugState::Dump()) << std::endl;
  return 0;
}

}  // namespace app
