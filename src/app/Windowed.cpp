#include "app/Windowed.h"

#include <chrono>
#include <filesystem>

#include "app/CacheSaving.h"
#include "app/Loop.h"

#include "engine/BuildInfo.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Font.h"
#include "engine/render/gl/ProgramCache.h"
#include "platform/sdl/DesktopLoop.h"
#include "ui/sounds/GameClips.h"

namespace app {

int RunWindowed(eng::Engine& engine, const RunOptions& options) {
  if (!options.fontFile.empty()) eng::Font::SetDefaultPath(options.fontFile);
  // The text atlas of the last run: the first frame's labels need no rasterising.
  eng::Font::SetCacheFile(
      (std::filesystem::path(eng::Platform::DataFolder()) / "glyphs.cache").string(),
      eng::build::kVersion);
  // The driver's binaries of the last run's programs: the first frame compiles no shader.
  eng::gl::ProgramCache::SetFile(
      (std::filesystem::path(eng::Platform::DataFolder()) / "programs.cache").string(),
      eng::build::kVersion);
  platform::DesktopOptions desktop;
  if (options.width > 0) desktop.window.width = options.width;
  if (options.height > 0) desktop.window.height = options.height;
  desktop.seconds = options.seconds ? *options.seconds : -1.0;
  desktop.screenshot = options.screenshot;
  desktop.runFrame = [&engine](float realSeconds) { RunFrame(engine, realSeconds); };
  // What the caches gained is written once the frames settle, on a thread of its own.
  CacheSaving caches;
  const auto started = std::chrono::steady_clock::now();
  // The sound device opens on a worker once the first frame is up, and the sounds are made on
  // another, so neither the first frames nor a first tap wait for the sound system.
  desktop.afterFrame = [&engine, &caches, started, frames = 0]() mutable {
    if (++frames == 1 && eng::AudioSystem::Current()) eng::AudioSystem::Current()->OpenDevice();
    if (frames == 2) GameClips::PrewarmInBackground();
    caches.AfterFrame(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
        engine.paused());
    return !QuitRequested();
  };
  desktop.quality = eng::KnownQuality(options.quality, eng::Prefs::GetString(eng::kQualityPrefKey));
  desktop.qualityDetected = [](eng::QualityLevel level) {
    eng::Prefs::SetString(eng::kQualityPrefKey, eng::QualityName(level));
  };
  const int status = platform::RunDesktop(engine, desktop);
  caches.Finish();
  return status;
}

}  // namespace app
