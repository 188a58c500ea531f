#pragma once
// Where the game's authored data (content/levels/*.json, ...) is found at run time: the folder
// set by the program (--content-dir), else $PD_CONTENT_DIR, else "content" beside the program or
// one level up, else the source tree's content folder of a developer build.

#include <string>

namespace race {

/// Overrides every other source (empty: back to the search).
void SetContentDir(const std::string& dir);
/// The content folder found, or "" when none exists.
std::string ContentDir();
/// The folder of the level files.
std::string LevelsDir();

}  // namespace race
