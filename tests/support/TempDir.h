#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends. Tests write only here (and never to the player's data folder).

#include <filesystem>
#include <string>

namespace test {

class TempDir {
 public:
  /// Makes "<tmp>/<prefix>XXXXXX"; fails the test when it cannot.
  explicit TempDir(const std::string& prefix = "pd_test_");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string str() const { return path.string(); }

  std::filesystem::path path;
};

}  // namespace test
