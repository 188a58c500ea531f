#pragma once
// The desktop loop with a window, GL rendering and sound.

#include "app/RunOptions.h"

namespace eng {
class Engine;
}

namespace app {

/// Opens the window and plays until it is closed (or --seconds have passed); returns the exit
/// status.
int RunWindowed(eng::Engine& engine, const RunOptions& options);

}  // namespace app
