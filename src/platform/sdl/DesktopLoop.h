#pragma once
// The desktop frame loop: window, GL renderer and engine frames on real time, idle while
// minimised, optional stop after some seconds with a PNG screenshot of that frame.

#include <functional>
#include <optional>
#include <string>

#include "engine/render/RenderQuality.h"
#include "platform/sdl/SdlWindow.h"

namespace eng {
class Engine;
}

namespace platform {

struct DesktopOptions {
  WindowOptions window;
  /// Stop once this many seconds of frames have run (< 0: run until the window closes).
  double seconds = -1;
  /// Write a PNG of the frame at `seconds` here. Frames then advance by a fixed 1/60 s as fast
  /// as they can be drawn, so the picture is the same on every run.
  std::string screenshot;
  /// Runs one engine frame of the given real seconds (default: Engine::Frame); the app feeds
  /// its scripted input here.
  std::function<void(float)> runFrame;
  /// Called after every frame; returning false ends the loop.
  std::function<bool()> afterFrame;
  /// The renderer quality level; empty: chosen from the GL driver, then told to `qualityDetected`
  /// so later starts can open the window at that level straight away. The level's
  /// multisampling replaces `window.multisample`.
  std::optional<eng::QualityLevel> quality;
  std::function<void(eng::QualityLevel)> qualityDetected;
};

/// Runs the engine in a window until it is closed (or `seconds`); the process exit status.
int RunDesktop(eng::Engine& engine, const DesktopOptions& options);

}  // namespace platform
