#pragma once
// Parses the command line into RunOptions.

#include <optional>

#include "app/RunOptions.h"

namespace app {

/// Fills `options`; returns an exit status when the program should stop now (--help,
/// --version, a bad argument), otherwise nothing.
std::optional<int> ParseCommandLine(int argc, char** argv, RunOptions& options);

}  // namespace app
