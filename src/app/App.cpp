#include "app/App.h"

#include <string>

#include <signal.h>
#include <chrono>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/Headless.h"
#include "app/Loop.h"
#include "app/Windowed.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Log.h"
#include "engine/data/DebugState.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "scenes/Scenes.h"
#include "services/ServiceSettings.h"

namespace app {

namespace {

void OnSignal(int) { RequestQuit(); }

// Without SA_RESTART a blocking read (the driver waiting for its next command) returns at the
// signal, so SIGTERM and SIGINT end driver mode too.
void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

/// Log file, seed, data folder, save data and the scripted input; false on a fatal problem.
bool Prepare(const RunOptions& o) {
  if (!o.logFile.empty() && !eng::Log::OpenFile(o.logFile)) return false;
  const bool fixedFrames = o.headless || o.drive;
  const auto clockSeed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  eng::Random::Seed(o.seed ? *o.seed : fixedFrames ? 0 : clockSeed);
  eng::Platform::SetDataFolder(o.dataDir.empty() ? eng::Platform::DefaultDataFolder() : o.dataDir);
  eng::Prefs::Open(eng::Platform::DataFolder());
  if (!o.inputFile.empty()) {
    std::string error;
    auto script = ScriptedInput::Load(o.inputFile, error);
    if (!script) {
      eng::Log::Error("--input {}: {}", o.inputFile, error);
      return false;
    }
    SetScript(std::make_unique<ScriptedInput>(std::move(*script)));
  }
  return true;
}

// The scene to begin with: build position 0 unless --scene names another (for development).
std::optional<std::string> StartSceneName(const eng::Engine& engine, const RunOptions& o) {
  std::vector<std::string> names;
  for (int i = 0; i < engine.SceneCountInBuild(); ++i) names.push_back(engine.SceneNameAt(i));
  if (o.startScene.empty()) return names.empty() ? std::nullopt : std::optional(names.front());
  return ResolveSceneName(o.startScene, names);
}

// PD_REPORT_FRAME_TIMES=S times every frame and prints, at the end, the split of the frames from
// S seconds on (the driver's state dump shows it as "frameTimes" meanwhile). Unset: no timing.
// PD_FRAME_TIMES_CPU=1 adds the thread's CPU time and context switches to each part, at the
// price of a few system calls per frame inside the parts timed.
std::optional<double> FrameTimesFrom() {
  const char* value = std::getenv("PD_REPORT_FRAME_TIMES");
  if (!value || !*value) return std::nullopt;
  char* end = nullptr;
  const double from = std::strtod(value, &end);
  return end != value && from >= 0 ? from : 0.0;
}

void StartFrameTimes(eng::Engine& engine, double from) {
  const char* cpu = std::getenv("PD_FRAME_TIMES_CPU");
  const bool usage = cpu && *cpu && std::string_view(cpu) != "0";
  eng::FrameTimer& timer = engine.EnableFrameTimer(
      {}, usage ? eng::FrameTimer::UsageProbe(eng::ThreadUsageNow) : eng::FrameTimer::UsageProbe());
  eng::DebugState::Register("frameTimes", [&timer, from] { return timer.ToJson(from); });
}

int Play(const RunOptions& o) {
  if (!o.serviceBase.empty()) ServiceSettings::SetServiceBase(o.serviceBase, true);
  InstallPlatformServices(o);
  eng::Engine engine;
  InstallEngineSystems(engine, o);
  scenes::RegisterAll(engine);
  const auto startScene = StartSceneName(engine, o);
  if (!startScene) {
    std::string known;
    for (int i = 0; i < engine.SceneCountInBuild(); ++i)
      known += (i ? ", " : "") + std::to_string(i) + " " + engine.SceneNameAt(i);
    std::fprintf(stderr, "--scene: no scene '%s' (the scenes are %s)\n", o.startScene.c_str(),
                 known.c_str());
    return kBadArgumentStatus;
  }
  const auto frameTimesFrom = FrameTimesFrom();
  if (frameTimesFrom) StartFrameTimes(engine, *frameTimesFrom);
  engine.LoadSceneNow(*startScene);
  const int status = (o.headless || o.drive) ? RunHeadless(engine, o) : RunWindowed(engine, o);
  if (frameTimesFrom) {
    // A driver's standard output carries only its replies.
    std::FILE* out = o.drive ? stderr : stdout;
    std::fputs(engine.frameTimer()->Report(*frameTimesFrom).c_str(), out);
    std::fflush(out);
  }
  if (!o.stateOut.empty() && !WriteStateFile(o.stateOut)) return 1;
  return status;
}

}  // namespace

int Main(int argc, char** argv) {
  RunOptions options;
  if (auto exit = ParseCommandLine(argc, argv, options)) return *exit;
  InstallQuitSignals();
  if (!Prepare(options)) return 2;
  const int status = Play(options);
  SetScript(nullptr);
  eng::Platform::Uninstall();
  eng::Prefs::Close();
  return status;
}

}  // namespace app
