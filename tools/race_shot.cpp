// Plays a level of the race scene in a window with the scripted player and saves a picture of
// the frame at a given time. Usage:
//   SDL_VIDEODRIVER=offscreen race_shot LEVEL SECONDS out.png [--idle] [--width W --height H]
// --idle leaves the runner without taps (it falls behind and fails).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "app/RaceBot.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "platform/sdl/DesktopLoop.h"
#include "progress/GameEnums.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: race_shot LEVEL SECONDS out.png [--idle] [--width W --height H]\n");
    return 2;
  }
  const int level = std::atoi(argv[1]);
  const double seconds = std::atof(argv[2]);
  app::RunOptions options;
  options.screenshot = argv[3];
  bool idle = false;
  int width = 540, height = 960;
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--idle") idle = true;
    if (a == "--width" && i + 1 < argc) width = std::atoi(argv[++i]);
    if (a == "--height" && i + 1 < argc) height = std::atoi(argv[++i]);
  }
  const auto data = std::filesystem::temp_directory_path() / "race_shot_data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::Random::Seed(1);
  eng::Platform::SetDataFolder(data.string());
  eng::Prefs::Open(data.string());
  eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
  app::InstallPlatformServices(options);
  int status = 0;
  {
    eng::Engine engine;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("Game");
    app::RaceBot bot;
    platform::DesktopOptions desktop;
    desktop.window.width = width;
    desktop.window.height = height;
    desktop.window.hidden = true;
    desktop.seconds = seconds;
    desktop.screenshot = options.screenshot;
    desktop.runFrame = [&](float dt) {
      if (!idle) bot.BeforeFrame();
      app::RunFrame(engine, dt);
    };
    status = platform::RunDesktop(engine, desktop);
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  return status;
}
