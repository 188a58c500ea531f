#pragma once
// Parses the command line into RunOptions; every bad value ends the program with status 2 and a
// message that names it.

#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"

namespace app {

/// Exit status of a run stopped by a bad argument.
constexpr int kBadArgumentStatus = 2;

/// Fills `options`; returns an exit status when the program should stop now (--help,
/// --version, a bad argument), otherwise nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

/// The scene a --scene value names: a registered name, or a build position (an index into
/// `sceneNamesInBuild`, whose gaps are empty). Nothing when it names no scene.
std::optional<std::string> ResolveSceneName(const std::string& nameOrPosition,
                                            const std::vector<std::string>& sceneNamesInBuild);

}  // namespace app
