#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "engine/platform.h"

namespace app {

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& o) {
  CLI::App cli{eng::Platform::ProductName() + " - a one-finger 3D race game", "podium-dash"};
  cli.set_version_flag("--version", eng::Platform::ProductName() + " " + eng::Platform::Version());
  cli.add_option("--data-dir", o.dataDir, "Folder for save data (default: the per-user folder)");
  cli.add_option("--seed", o.seed, "Seed of the random source");
  cli.add_flag("--headless", o.headless, "No window and no sound; fixed frame length of 1/60 s");
  cli.add_option("--seconds", o.seconds, "Seconds to run, then exit")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--input", o.inputFile, "Scripted input: JSON lines (see docs/driver.md)")
      ->check(CLI::ExistingFile);
  cli.add_option("--state-out", o.stateOut, "Write a JSON dump of the final state to FILE");
  cli.add_option("--screenshot", o.screenshot, "Save a picture of the last frame (with --seconds)");
  cli.add_option("--log", o.logFile, "Write the log to FILE");
  cli.add_flag("--drive", o.drive,
               "Driver mode: JSON commands on standard input, one reply per line on standard "
               "output (see docs/driver.md)");
  cli.add_option("--scene", o.startScene,
                 "Start in this scene (name or build position) instead of the start scene");
  cli.add_option("--font", o.fontFile, "Font file for text (default: found through fontconfig)")
      ->check(CLI::ExistingFile);
  cli.add_option("--width", o.width, "Screen width in pixels")->check(CLI::Range(1, 16384));
  cli.add_option("--height", o.height, "Screen height in pixels")->check(CLI::Range(1, 16384));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return std::nullopt;
}

}  // namespace app
