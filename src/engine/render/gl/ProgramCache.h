#pragma once
// Linked GL programs kept between runs as the driver's own binaries, so a warm start skips the
// shader compiler. Knows no GL types: the app names the file; the renderer's builds go through it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/AtomicFile.h"

namespace eng::gl {

class ProgramCache {
 public:
  /// Where the binaries live and the game version they belong to; before the first program.
  /// Without a file nothing is cached.
  static void SetFile(std::string file, std::string version);
  /// Writes the binaries of this run if any program was compiled afresh (aside, then renamed).
  static bool Save();
  /// The file as it would be written now, when programs were compiled afresh or binaries
  /// dropped since it was read or last taken (which it then counts as saved); nothing otherwise.
  static std::optional<FileContents> Take();
  /// Moves whenever a binary is added or dropped.
  static std::uint64_t Changes();

  /// The program for these sources from the cache, or 0 when it has none that the driver takes.
  static unsigned Load(const char* name, const char* vertexSource, const char* fragmentSource);
  /// Keeps a freshly linked program's binary for the next run.
  static void Store(unsigned program, const char* name, const char* vertexSource,
                    const char* fragmentSource);
};

}  // namespace eng::gl
