// Plays the race scene in a hidden window, wins it at a given time and saves a picture of the
// frame at another, for pictures of the pages that follow a win. Usage:
//   SDL_VIDEODRIVER=offscreen page_shot LEVEL SECONDS out.png [--win-at S] [--completes N]
//                                       [--keys K] [--width W --height H]
// --completes sets the completions counted so far in this run (9: the win fills the runner
// progress and opens the new-runner page); --keys the chest keys held.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "platform/sdl/DesktopLoop.h"
#include "progress/GameEnums.h"
#include "race/GameManager.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: page_shot LEVEL SECONDS out.png [--win-at S] [--completes N] "
                 "[--keys K] [--width W --height H]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  app::RunOptions options;
  options.screenshot = argv[3];
  double winAt = 5.5;
  int completes = 0, keys = 0, width = 540, height = 960;
  for (int i = 4; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--win-at") winAt = std::atof(argv[++i]);
    if (a == "--completes") completes = std::atoi(argv[++i]);
    if (a == "--keys") keys = std::atoi(argv[++i]);
    if (a == "--width") width = std::atoi(argv[++i]);
    if (a == "--height") height = std::atoi(argv[++i]);
  }
  const auto data = std::filesystem::temp_directory_path() / "page_shot_data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::Random::Seed(1);
  eng::Platform::SetDataFolder(data.string());
  eng::Prefs::Open(data.string());
  eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
  eng::Prefs::SetInt(GameEnums::keysCollected, keys);
  app::InstallPlatformServices(options);
  int status = 0;
  {
    eng::Engine engine;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    BaseGame::GameManager::completesCount = completes;
    engine.LoadSceneNow("Game");
    platform::DesktopOptions desktop;
    desktop.window.width = width;
    desktop.window.height = height;
    desktop.window.hidden = true;
    desktop.seconds = std::atof(argv[2]);
    desktop.screenshot = options.screenshot;
    double clock = 0;
    bool won = false;
    desktop.runFrame = [&](float dt) {
      clock += dt;
      if (!won && clock >= winAt && BaseGame::GameManager::Instance) {
        won = true;
        BaseGame::GameManager::Instance->LevelComplete();
      }
      app::RunFrame(engine, dt);
    };
    status = platform::RunDesktop(engine, desktop);
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  return status;
}
