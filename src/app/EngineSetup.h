#pragma once
// Everything the program plugs into the engine before the first scene is built.

#include "app/RunOptions.h"

namespace eng {
class Engine;
}

namespace app {

/// Installs the headless or desktop platform services for this run.
void InstallPlatformServices(const RunOptions& options);
/// Adds the engine systems (input, platform, and those of the other modules) and the "platform"
/// section of the state dump.
void InstallEngineSystems(eng::Engine& engine, const RunOptions& options);

}  // namespace app
