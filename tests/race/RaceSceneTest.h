#pragma once
// Race scene tests on levels of their own (test::LevelFolder) and the race fixture with taps and
// timings. Levels 1 and 2 are tutorial levels that hold taps back, so tests that tap
// play level 3.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RaceFixture.h"
#include "race/ContentPaths.h"
#include "support/LevelFolder.h"

namespace racetest {

using LevelFolder = test::LevelFolder;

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
