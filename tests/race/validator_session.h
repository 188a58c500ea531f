#pragma once
// A headless game session for race tests: headless platform, preference store in memory, the
// program's engine systems and the game's scenes, and helpers to run the race frame by frame.

#include <functional>
#include <memory>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "platform/headless/HeadlessPlatform.h"
#include "race/ContentPaths.h"
#include "scenes/Scenes.h"

namespace race_test {

class RaceSession {
 public:
  RaceSession() {
    race::SetContentDir(PD_CONTENT_DIR);
    eng::Random::Seed(0);
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
    eng::Prefs::OpenInMemory();
    app::RunOptions options;
    options.headless = true;
    app::InstallEngineSystems(engine, options);
    scenes::RegisterAll(engine);
  }
  ~RaceSession() {
    eng::Time::SetTimeScale(1);
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }
  RaceSession(const RaceSession&) = delete;
  RaceSession& operator=(const RaceSession&) = delete;

  static constexpr float kFrame = 1.0f / 60.0f;

  /// Runs frames until `done` holds (true) or `seconds` of clock time pass (false); `each` runs
  /// before every frame.
  bool RunUntil(const std::function<bool()>& done, float seconds,
                const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (done()) return true;
      if (each) each();
      engine.Frame(kFrame);
      clock += kFrame;
    }
    return done();
  }

  eng::Engine engine;
  double clock = 0;
};

}  // namespace race_test
