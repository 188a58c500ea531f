#pragma once
// The glyph and program caches of a windowed run written soon after they grow, not only at exit:
// phones end an app in the background without warning, and a start that finds no cache
// rasterises and compiles all over again. The writes run on a thread of their own.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/data/CacheSaveRule.h"
#include "engine/data/FileWriter.h"

namespace app {

class CacheSaving {
 public:
  /// A burst of new entries is written once things are this quiet, or this long after its start.
  static constexpr double kSettleSeconds = 1.5;
  static constexpr double kLongestSeconds = 10.0;

  CacheSaving();
  /// After each frame, `now` in seconds: hands over each cache its rule finds due, and every
  /// changed one at once when the game has just been paused (sent to the background).
  void AfterFrame(double now, bool paused);
  /// At exit: writes whatever changed and waits for every write.
  void Finish();

 private:
  struct Cache {
    eng::CacheSaveRule rule{kSettleSeconds, kLongestSeconds};
    std::uint64_t (*changes)();
    std::optional<eng::FileContents> (*take)();
  };
  void Hand(Cache& cache);
  void ReportFailures();

  std::vector<Cache> caches_;
  eng::FileWriter writer_;
  bool wasPaused_ = false;
};

}  // namespace app
