#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/ClassWideState.h"

namespace {

// Every test starts from a fresh run's state, so the suite passes in any order in one process.
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { test::ResetClassWideState(); }
};

// Tests must never write into the player's own folders. The per-user data folder is pointed at
// an empty temporary one (the program started by end-to-end tests inherits it), and the run
// fails when anything appears there: some test asked for the per-user folder.
class UserFolderGuard {
 public:
  UserFolderGuard() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pd_user_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return;
    path_ = tmpl;
    setenv("XDG_DATA_HOME", path_.c_str(), 1);
  }
  ~UserFolderGuard() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  /// False, with a message, when a test wrote into the per-user folder.
  bool StayedEmpty() const {
    std::error_code ec;
    if (path_.empty() || std::filesystem::is_empty(path_, ec)) return true;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
      std::fprintf(stderr, "a test wrote into the per-user data folder: %s\n",
                   entry.path().c_str());
    return false;
  }

 private:
  std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
  UserFolderGuard userFolder;
  ::testing::InitGoogleTest(&argc, argv);
  test::ResetClassWideState();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  const int status = RUN_ALL_TESTS();
  return userFolder.StayedEmpty() ? status : 1;
}
