/*
 * Creates a uniquely named folder and owns it through path, which stays empty when creation fails,
 * so the destructor then has nothing to remove.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <system_error>

namespace test {

TempDir::TempDir(const std::string& prefix) {
  // mkdtemp overwrites the six X characters in place, which is why it gets a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()))
    path = pattern;
  else
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
}

TempDir::~TempDir() {
  if (path.empty()) return;
  // With an error code remove_all reports file system errors through it instead of throwing out of
  // the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

}  // namespace test
