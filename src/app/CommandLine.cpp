/*
 * Binds the command-line options to the fields of RunOptions through CLI11, so parsing fills the
 * struct directly and a field whose option is absent keeps its default. The checks attached to
 * options run inside cli.parse, before a value is stored, and a refused value surfaces as an
 * exception that becomes an exit status. A scene value is kept as plain text here.
 * ResolveSceneName turns it into a scene name in a separate step, since that needs the list of
 * scenes in the build.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/net/WebRequest.h"
#include "engine/platform.h"
#include "platform/sandbox/SandboxAdConfig.h"

namespace app {

namespace {

// A run longer than a day is a typing mistake, and a bound keeps the frame count in range.
constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;

// strtod alone would take "nan", "inf" and "1e18", which silently ran zero frames.
const CLI::Validator kSecondsValidator{
    [](std::string& text) -> std::string {
      // strtod leaves `end` at the first character it did not read, so "5s" stops at the s and is
      // refused. Empty text would pass that test, as `end` then points at the terminator, hence
      // the separate check.
      char* end = nullptr;
      const double value = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0.0 ||
          value > kMaxSeconds)
        return "Value " + text + " is not a number of seconds from 0 to " +
               std::to_string(static_cast<int>(kMaxSeconds));
      return {};
    },
    "SECONDS", "seconds"};

// CLI11 saturates an unsigned number that is too large and wraps a negative one.
const CLI::Validator kSeedValidator{
    [](std::string& text) -> std::string {
      std::uint64_t value = 0;
      const char* last = text.data() + text.size();
      // from_chars skips no blanks and takes no sign for an unsigned type, so "-1" and " 7" are
      // errors. "12x" converts but stops at the x, which the `end != last` test catches, and a
      // value of 2^64 or more sets `error`.
      const auto [end, error] = std::from_chars(text.data(), last, value);
      if (text.empty() || error != std::errc{} || end != last)
        return "Value " + text + " is not a whole number from 0 to " +
               std::to_string(std::numeric_limits<std::uint64_t>::max());
      return {};
    },
    "SEED", "seed"};

// CLI11 ends with its own codes (100 and up) for bad arguments; callers and scripts expect 2.
int ExitStatus(const CLI::App& cli, const CLI::ParseError& e) {
  // cli.exit prints the help, version or error text and returns 0 for the first two. Any other
  // code is folded into the single bad-argument status.
  const int status = cli.exit(e);
  return status == 0 ? 0 : kBadArgumentStatus;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& o) {
  CLI::App cli{eng::Platform::ProductName() + " - a one-finger 3D race game", "podium-dash"};
  cli.set_version_flag("--version", eng::Platform::ProductName() + " " + eng::Platform::Version());
  cli.add_option("--data-dir", o.dataDir, "Folder for save data (default: the per-user folder)");
  cli.add_option("--seed", o.seed, "Seed of the random source")->check(kSeedValidator);
  cli.add_flag("--headless", o.headless, "No window and no sound; fixed frame length of 1/60 s");
  cli.add_option("--seconds", o.seconds, "Seconds to run, then exit (at most a day)")
      ->check(kSecondsValidator);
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
  // The check only tests that the text parses. The text itself is stored, and SandboxAds parses it
  // again when the engine systems are installed.
  cli.add_option("--ads", o.ads,
                 "Sandbox ad network: fill, latency, fail_load, fail_show (numbers), "
                 "reward=never|twice, order=reversed, e.g. \"fill=0.5,latency=2\" (also PD_ADS)")
      ->check([](const std::string& text) {
        std::string error;
        return platform::SandboxAdConfig::Parse(text, error) ? std::string() : error;
      });
  cli.add_option("--service-base", o.serviceBase,
                 "Base address of the publisher server (https, or http to this machine)")
      ->check([](const std::string& url) {
        return eng::IsPermittedRequestUrl(url) ? std::string()
                                               : "needs https, or http to this machine";
      });
  cli.add_option("--width", o.width, "Screen width in pixels")->check(CLI::Range(1, 16384));
  cli.add_option("--height", o.height, "Screen height in pixels")->check(CLI::Range(1, 16384));
  // The check runs before the callback, so the callback sees only text that ParseQuality accepts.
  cli.add_option_function<std::string>(
         "--quality", [&o](const std::string& text) { o.quality = eng::ParseQuality(text); },
         "Renderer quality: low, medium or high (default: the stored level, else by the GPU)")
      ->check([](const std::string& text) {
        return eng::ParseQuality(text) ? std::string()
                                       : "Value " + text + " is not low, medium or high";
      });
  // CLI11 reports --help and --version by exception as well, so this catch also handles normal
  // early stops, not just errors.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return ExitStatus(cli, e);
  }
  return std::nullopt;
}

std::optional<std::string> ResolveSceneName(const std::string& nameOrPosition,
                                            const std::vector<std::string>& sceneNamesInBuild) {
  int position = -1;
  const char* first = nameOrPosition.data();
  const char* last = first + nameOrPosition.size();
  const auto [end, error] = std::from_chars(first, last, position);
  // On overflow from_chars still moves `end` past all the digits, so "99999999999" counts as a
  // number and is refused below instead of being looked up as a name. "3rd" stops at the r and is
  // treated as a name. An all-digit value is therefore always a position, even if a scene has that
  // name.
  const bool isNumber = first != last && end == last;
  if (isNumber) {
    // Out-of-range numbers (error set) and negative ones name no position.
    if (error != std::errc{} || position < 0 ||
        position >= static_cast<int>(sceneNamesInBuild.size()) ||
        sceneNamesInBuild[static_cast<std::size_t>(position)].empty())
      return std::nullopt;
    return sceneNamesInBuild[static_cast<std::size_t>(position)];
  }
  // Gaps are skipped so that an empty value cannot match an empty entry and return it as a scene.
  for (const auto& name : sceneNamesInBuild)
    if (!name.empty() && name == nameOrPosition) return name;
  return std::nullopt;
}

}  // namespace app
