/*
 * Resolves the content folder afresh on each call and returns the first source that fits. The
 * override and the environment variable are taken as given, without a look at the disk; the
 * searched folders count only if they hold a "levels" folder.
 */
#include "race/ContentPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace race {
namespace {

std::string& Override() {
  static std::string dir;
  return dir;
}

bool HasLevels(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "levels", ec);
}

// Relies on Linux's /proc; where the link cannot be read, the empty path makes ContentDir skip the
// folders near the program.
std::filesystem::path ProgramDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

void SetContentDir(const std::string& dir) { Override() = dir; }

std::string ContentDir() {
  if (!Override().empty()) return Override();
  if (const char* env = std::getenv("PD_CONTENT_DIR"); env && *env) return env;
  const auto exeDir = ProgramDir();
  if (!exeDir.empty()) {
    for (const auto& candidate : {exeDir / "content", exeDir.parent_path() / "content",
                                  exeDir.parent_path() / "share" / "podium-dash" / "content"}) {
      if (HasLevels(candidate)) return candidate.string();
    }
  }
#ifdef PD_SOURCE_DIR
  if (HasLevels(std::filesystem::path(PD_SOURCE_DIR) / "content")) {
    return (std::filesystem::path(PD_SOURCE_DIR) / "content").string();
  }
#endif
  return "";
}

std::string LevelsDir() {
  // Appending to an empty path would give a relative "levels", looked up in the working directory,
  // so empty stays empty.
  const std::string dir = ContentDir();
  return dir.empty() ? std::string() : (std::filesystem::path(dir) / "levels").string();
}

}  // namespace race
