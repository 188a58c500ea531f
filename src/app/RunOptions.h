#pragma once
// The program's options as given on the command line (see podium-dash --help).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/RenderQuality.h"

namespace app {

struct RunOptions {
  std::string dataDir;                // empty: the per-user default folder
  std::optional<std::uint64_t> seed;  // empty: fixed in headless runs, from the clock otherwise
  bool headless = false;              // no window, no sound, fixed frame length
  std::optional<double> seconds;      // run this long (clock seconds), then exit
  std::string inputFile;              // scripted input, JSON lines
  std::string stateOut;               // JSON dump of the final state
  std::string screenshot;             // picture of the last frame (needs a window)
  std::string logFile;
  bool drive = false;       // JSON commands on stdin, replies on stdout
  std::string fontFile;     // empty: found through fontconfig
  std::string startScene;   // empty: build position 0; else a scene name or position
  std::string ads;          // sandbox ad network settings; empty: PD_ADS, else the defaults
  std::string serviceBase;  // publisher server base; empty: none, the game runs on defaults
  int width = 0;            // screen size in pixels; 0: the loop's default
  int height = 0;
  std::optional<eng::QualityLevel> quality;  // empty: the stored level, else the driver's

  /// Frame length of headless and driven runs.
  static constexpr float kFixedFrame = 1.0f / 60.0f;
  /// Screen size of headless runs when none is given (the portrait reference resolution).
  static constexpr int kHeadlessWidth = 1080;
  static constexpr int kHeadlessHeight = 1920;
};

}  // namespace app
