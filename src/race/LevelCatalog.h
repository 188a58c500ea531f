#pragma once
// LevelCatalog: the level files of a folder as LoadLevelFolder reads them, kept for the engine's
// lifetime and read again only when a file is added, removed or rewritten, so loading a race
// does not parse every level of the game each time.

#include <memory>
#include <string>
#include <vector>

#include "race/LevelData.h"

namespace race {

struct LevelCatalog {
  std::shared_ptr<const std::vector<LevelData>> levels;  // never null
  std::vector<std::string> errors;                       // LoadLevelFolder's refusals
};

/// The levels of `folder` (as LoadLevelFolder orders them), parsed again only when the folder's
/// level files changed since the last call with this engine.
const LevelCatalog& CachedLevelFolder(const std::string& folder);

}  // namespace race
