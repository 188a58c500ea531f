/*
 * Writes the same level body under successive level numbers and keeps the race's content folder
 * pointed at the result for as long as the object lives.
 */
#include "support/LevelFolder.h"

#include <filesystem>
#include <fstream>

#include "race/ContentPaths.h"

namespace test {

LevelFolder::LevelFolder(const std::string& body, int count) {
  std::filesystem::create_directories(dir_.path / "levels");
  for (int n = 1; n <= count; ++n) {
    // The body is pasted in as raw text, so it must be key and value pairs without the outer
    // braces.
    std::ofstream(dir_.path / "levels" / ("level" + std::to_string(n) + ".json"))
        << "{\"level\": " << n << ", " << body << "}";
  }
  race::SetContentDir(dir_.str());
}

// Members are destroyed after this body, so the race has let go of the folder before dir_ deletes
// it.
LevelFolder::~LevelFolder() { race::SetContentDir(""); }

}  // namespace test
