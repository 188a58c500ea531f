#include "app/Windowed.h"

#include "app/Headless.h"
#include "engine/core/Log.h"

namespace app {

// Stand-in until the renderer lands: runs the headless loop.
int RunWindowed(eng::Engine& engine, const RunOptions& options) {
  eng::Log::Warning("no window support yet; running headless");
  return RunHeadless(engine, options);
}

}  // namespace app
