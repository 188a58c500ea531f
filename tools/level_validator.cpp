// Checks every level of the game: its authoring contract, a headless race with a scripted good
// player that must finish first or second, and a race of the computer runners that must all
// reach the end in time. Levels 1 and 2 are played in order from a fresh save (the tutorial
// course), then once more with the tutorial finished.
// With --players N it also races every level with a human player (N seeds, taps 0-0.15 s late)
// and a careless one (never jumps a gap), and prints their times and the human's wins; then the
// difficulty curve: the good player's time per level, which must rise within a tolerance, with
// every boss level above its neighbours (the test LevelCurve.* checks the same).
// With --human SEED the checks are played by that human player instead of the good one.
//   level_validator [--level N] [--verbose] [--players N] [--human SEED]   exit status 0 when every
//   level passes

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "platform/headless/HeadlessPlatform.h"
#include "progress/PreferenceFlags.h"
#include "race/ContentPaths.h"
#include "race/LevelCurve.h"
#include "race/LevelValidator.h"
#include "scenes/Scenes.h"

namespace {

bool Report(const race::RaceReport& r, const char* note) {
  std::printf("%s %s%s\n", r.passed() ? "PASS" : "FAIL", r.Summary().c_str(), note);
  return r.passed();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Checks the levels of Podium Dash with a scripted good player."};
  int only = 0;
  bool verbose = false;
  std::string content;
  cli.add_option("--level", only, "check only this level");
  cli.add_option("--content", content, "the content folder (default: found next to the program)");
  cli.add_flag("--verbose", verbose, "log the good player's taps and the game's log lines");
  int humanSeeds = 0;
  cli.add_option("--players", humanSeeds,
                 "also race the human (this many seeds) and careless players");
  unsigned humanSeed = 0;
  cli.add_option("--human", humanSeed,
                 "play the checks as the human player with this seed (taps 0-0.15 s late); "
                 "with --verbose, to see where a human race goes wrong");
  CLI11_PARSE(cli, argc, argv);

  if (!content.empty()) race::SetContentDir(content);
  eng::Log::SetConsoleEnabled(verbose);
  eng::Log::SetIgnoreSwitch(verbose);  // the sound manager would silence the log
  eng::Log::SetConsoleLevel(eng::LogLevel::Info);
  eng::Random::Seed(0);
  eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
  eng::Prefs::OpenInMemory();
  app::RunOptions options;
  options.headless = true;
  eng::Engine engine;
  app::InstallEngineSystems(engine, options);
  scenes::RegisterAll(engine);

  race::ValidatorSettings settings;
  settings.verbose = verbose;
  if (humanSeed > 0) {
    settings.player.reactionMax = 0.15;
    settings.player.seed = humanSeed;
    eng::Random::Seed(humanSeed);
  }
  engine.LoadSceneNow("Game");
  const int count = race::LoadedLevelCount();
  if (count == 0) {
    std::printf("FAIL the race scene has no levels\n");
    return 1;
  }
  // Level 2 alone starts where level 1's tutorial leaves the save: the tap has been learnt.
  if (only >= 2) PreferenceFlags::SetFlag("help1", true);
  bool ok = true;
  for (int level = 1; level <= count; ++level) {
    if (only != 0 && only != level) continue;
    ok = Report(race::ValidateLevel(engine, level, settings), level <= 2 ? "  [tutorial]" : "") &&
         ok;
  }
  for (int level : {1, 2}) {
    if (only != 0 && only != level) continue;
    PreferenceFlags::SetFlag("helpsFinished", true);
    ok = Report(race::ValidateLevel(engine, level, settings), "  [tutorial finished]") && ok;
  }
  if (humanSeeds > 0) {
    PreferenceFlags::SetFlag("helpsFinished", false);
    for (int level = 1; level <= count; ++level) {
      if (only != 0 && only != level) continue;
      const race::PlayersReport r = race::ComparePlayers(engine, level, settings, humanSeeds);
      std::printf("%s %s\n", r.passed() ? "PASS" : "FAIL", r.Summary().c_str());
      ok = r.passed() && ok;
    }
    if (only == 0) {
      const std::vector<race::CurvePoint> curve = race::MeasureCurve(engine, settings);
      std::printf("%s", race::CurveTable(curve).c_str());
      const std::vector<std::string> breaks = race::CheckCurve(curve);
      for (const std::string& b : breaks) std::printf("FAIL curve: %s\n", b.c_str());
      if (breaks.empty()) std::printf("PASS curve\n");
      ok = breaks.empty() && ok;
    }
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  return ok ? 0 : 1;
}
