#include "app/Windowed.h"

#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Font.h"
#include "platform/sdl/DesktopLoop.h"

namespace app {

int RunWindowed(eng::Engine& engine, const RunOptions& options) {
  if (!options.fontFile.empty()) eng::Font::SetDefaultPath(options.fontFile);
  platform::DesktopOptions desktop;
  if (options.width > 0) desktop.window.width = options.width;
  if (options.height > 0) desktop.window.height = options.height;
  desktop.seconds = options.seconds ? *options.seconds : -1.0;
  desktop.screenshot = options.screenshot;
  desktop.runFrame = [&engine](float realSeconds) { RunFrame(engine, realSeconds); };
  desktop.afterFrame = [] { return !QuitRequested(); };
  desktop.quality = eng::KnownQuality(options.quality, eng::Prefs::GetString(eng::kQualityPrefKey));
  desktop.qualityDetected = [](eng::QualityLevel level) {
    eng::Prefs::SetString(eng::kQualityPrefKey, eng::QualityName(level));
  };
  return platform::RunDesktop(engine, desktop);
}

}  // namespace app
