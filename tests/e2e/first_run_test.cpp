// What a person sees on a first run of the built program: no sound card is one calm line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "e2e/DriverProgram.h"

namespace {

using flowtest::Program;
using flowtest::TempDir;

// Sets an environment variable for the programs started in a scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(FirstRun, NoSoundDeviceIsOneCalmLine) {
  TempDir dir;
  ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  // ALSA with a device that does not exist fails the way a machine without a sound card does.
  ScopedEnv audio("SDL_AUDIODRIVER", "alsa");
  ScopedEnv device("AUDIODEV", "pd_no_such_device");
  Program game({"--seconds", "0.3", "--data-dir", dir.path.string()}, /*stderrToo=*/true);
  const std::string said = game.ReadAll();
  EXPECT_EQ(game.Wait(), 0);
  EXPECT_EQ(Count(said, "no sound device, playing silently"), 1) << said;
  EXPECT_EQ(Count(said, "ALSA"), 0) << said;
  EXPECT_EQ(Count(said, "[error]"), 0) << said;
}

}  // namespace
