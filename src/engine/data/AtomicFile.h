#pragma once
// Files replaced whole: written aside and renamed over the old one, so a crash or a kill in the
// middle of a write leaves the old file or the new one, never a part of one.

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// The whole contents of a file to be written.
struct FileContents {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

/// Writes `file` through `<path>.tmp` and a rename; false with `error` set when it cannot.
bool WriteFileAtomically(const FileContents& file, std::string* error = nullptr);

}  // namespace eng
