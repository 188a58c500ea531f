#pragma once
// Level files written for one test into a temporary content folder that the race then reads
// (race::SetContentDir); the folder goes, and the race reads the real content again, afterwards.

#include <string>

#include "support/TempDir.h"

namespace test {

class LevelFolder {
 public:
  /// Writes `body` (a level file without its "level" key) as levels 1 to `count`, and points the
  /// race at the folder.
  explicit LevelFolder(const std::string& body, int count = 3);
  ~LevelFolder();
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

  const std::filesystem::path& root() const { return dir_.path; }

 private:
  TempDir dir_{"pd_race_levels_"};
};

}  // namespace test
