// Plays a level with the scripted player and saves a picture a moment after one of the race's
// touches shows, to look at them. Usage:
//   SDL_VIDEODRIVER=offscreen feel_shot LEVEL MOMENT out.png [--after S] [--idle]
//       [--quality low|medium|high] [--width W --height H]
// MOMENT: knockout, landing, throw, coin, finish, or a countdown step: 3, 2, 1, Go.
// The race runs once without a window to find the moment, then again in one up to that frame
// (every frame is 1/60 s and the dice are seeded, so both runs are the same race).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "app/RaceBot.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderQuality.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "platform/sdl/DesktopLoop.h"
#include "progress/GameEnums.h"
#include "race/GameManager.h"
#include "race/RaceFeel.h"
#include "scenes/Scenes.h"
#include "ui/UIHandlerBase.h"

namespace {

struct Shot {
  int level = 3;
  std::string moment;
  std::string out;
  double after = 0.05;
  bool idle = false;
  std::optional<eng::QualityLevel> quality;
  int width = 540, height = 960;
};

int Counter(const char* name) {
  const race::RaceFeel* fx = race::RaceFeel::Instance.Get();
  return fx ? fx->State()[name].get<int>() : 0;
}

// Whether the moment has come in this frame.
bool MomentCame(const std::string& moment) {
  if (moment == "knockout") return Counter("knockOuts") > 0;
  if (moment == "landing") {  // the user's own landing, pressed flat
    const race::RaceFeel* fx = race::RaceFeel::Instance.Get();
    return fx && fx->userSquash().y < 0.95f;
  }
  if (moment == "throw") return Counter("throws") > 0;
  if (moment == "coin") return Counter("coinPops") > 0;
  if (moment == "finish") return Counter("confettiPlays") > 0;
  const auto* ui = BaseGame::UIHandlerBase::Instance.Get();
  return ui && ui->countdownTimer && ui->countdownTimer->gameObject().activeSelf() &&
         ui->countdownTimer->text() == moment;
}

// Runs the race of `shot`; `frame` decides after each frame whether to go on.
template <class Run>
int PlayRace(const Shot& shot, Run run) {
  const auto data = std::filesystem::temp_directory_path() / "feel_shot_data";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::Random::Seed(1);
  eng::Platform::SetDataFolder(data.string());
  eng::Prefs::Open(data.string());
  eng::Prefs::SetInt(GameEnums::levelsCompleted, shot.level);
  app::RunOptions options;
  options.screenshot = shot.out;
  app::InstallPlatformServices(options);
  int status = 0;
  {
    eng::Engine engine;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
    engine.LoadSceneNow("Game");
    app::RaceBot bot;
    status = run(engine, [&](float dt) {
      if (!shot.idle) bot.BeforeFrame();
      app::RunFrame(engine, dt);
    });
  }
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  std::filesystem::remove_all(data);
  return status;
}

// Game seconds (whole frames) from the start to the picture, or < 0 when the moment never came.
double FindMoment(const Shot& shot) {
  double at = -1;
  PlayRace(shot, [&](eng::Engine&, const std::function<void(float)>& frame) {
    for (int i = 0; i < 60 * 120; ++i) {
      frame(1.0f / 60.0f);
      if (MomentCame(shot.moment)) {
        at = (i + 1) / 60.0 + shot.after;
        break;
      }
    }
    return 0;
  });
  return at;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: feel_shot LEVEL MOMENT out.png [--after S] [--idle] "
                 "[--quality low|medium|high] [--width W --height H]\n");
    return 2;
  }
  Shot shot;
  shot.level = std::atoi(argv[1]);
  shot.moment = argv[2];
  shot.out = argv[3];
  for (int i = 4; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--idle") shot.idle = true;
    if (a == "--after" && i + 1 < argc) shot.after = std::atof(argv[++i]);
    if (a == "--quality" && i + 1 < argc) shot.quality = eng::ParseQuality(argv[++i]);
    if (a == "--width" && i + 1 < argc) shot.width = std::atoi(argv[++i]);
    if (a == "--height" && i + 1 < argc) shot.height = std::atoi(argv[++i]);
  }
  const double seconds = FindMoment(shot);
  if (seconds < 0) {
    std::fprintf(stderr, "the moment '%s' never came\n", shot.moment.c_str());
    return 1;
  }
  std::printf("picture at %.3f s\n", seconds);
  return PlayRace(shot, [&](eng::Engine& engine, const std::function<void(float)>& frame) {
    platform::DesktopOptions desktop;
    desktop.window.width = shot.width;
    desktop.window.height = shot.height;
    desktop.window.hidden = true;
    desktop.seconds = seconds;
    desktop.screenshot = shot.out;
    desktop.quality = shot.quality;
    desktop.runFrame = frame;
    return platform::RunDesktop(engine, desktop);
  });
}
