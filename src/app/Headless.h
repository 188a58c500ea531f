#pragma once
// The loop without a window or sound: fixed frames of 1/60 s, for --headless and --drive.

#include "app/RunOptions.h"

namespace eng {
class Engine;
}

namespace app {

/// Runs until --seconds have passed (or forever until SIGINT/SIGTERM); with --drive, serves
/// driver commands from standard input instead. Returns the exit status.
int RunHeadless(eng::Engine& engine, const RunOptions& options);

}  // namespace app
