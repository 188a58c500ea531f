/*
 * Writes to a temporary file beside the target, then renames it over the target, so a failed write
 * leaves the old contents in place.
 */
#include "engine/data/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {

bool WriteFileAtomically(const FileContents& file, std::string* error) {
  const std::string temp = file.path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    // Stream errors persist, so this one test also catches a failed open or write.
    if (!out.flush()) {
      if (error) *error = "could not write " + temp;
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  // The stream's scope has ended, so the file is closed before the rename.
  std::error_code ec;
  std::filesystem::rename(temp, file.path, ec);
  if (ec) {
    if (error) *error = "could not replace " + file.path + ": " + ec.message();
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  return true;
}

}  // namespace eng
