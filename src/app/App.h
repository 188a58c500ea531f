#pragma once
// The podium-dash program: command line, engine set-up, the desktop or headless loop, driver mode.

namespace app {
/// Runs the program; returns the process exit status.
int Main(int argc, char** argv);
}  // namespace app
