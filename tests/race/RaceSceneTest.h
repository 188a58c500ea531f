#pragma once
// Race scene tests on levels of their own: level files written for one test into a folder the
// race scene then reads (race::SetContentDir), removed afterwards, and the race fixture with
// taps and timings. Levels 1 and 2 are tutorial levels that hold taps back, so tests that tap
// play level 3.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RaceFixture.h"
#include "race/ContentPaths.h"

namespace racetest {

class LevelFolder {
 public:
  /// Writes `body` (a level file without its "level" key) as levels 1 to `count`, and points the
  /// race at the folder.
  LevelFolder(const std::string& body, int count = 3) {
    static int serial = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("pd_race_levels_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(root_ / "levels");
    for (int n = 1; n <= count; ++n) {
      std::ofstream(root_ / "levels" / ("level" + std::to_string(n) + ".json"))
          << "{\"level\": " << n << ", " << body << "}";
    }
    race::SetContentDir(root_.string());
  }
  ~LevelFolder() {
    race::SetContentDir("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

 private:
  std::filesystem::path root_;
};

class RaceSceneTest : public RaceFixture {
 protected:
  /// Game seconds until `done` holds, or -1 when it does not within `seconds`.
  float SecondsUntil(const std::function<bool()>& done, float seconds) {
    int frames = 0;
    return RunUntil([&] { return ++frames, done(); }, seconds) ? frames / 60.0f : -1;
  }
  /// A tap in the middle of the screen, taken by the next frame.
  static void Tap() { eng::Input::QueueTap({540, 1000}); }
};

}  // namespace racetest
