#pragma once
// When to write a cache that grows while the game runs: once its last change is `settle` seconds
// old, or `longest` seconds after the first change not yet written, so a burst of new entries
// (a page of new text, the programs of a first race) is written once, and a steady trickle is
// not put off for ever.

#include <cstdint>

namespace eng {

class CacheSaveRule {
 public:
  CacheSaveRule(double settle, double longest) : settle_(settle), longest_(longest) {}
  /// Called after each frame with the cache's change count (0 until the cache first changes,
  /// then any number that moves with each change) and the time in seconds; true when the cache
  /// is to be written now, after which the rule takes it as written. A change made before the
  /// first call counts from that call.
  bool Due(std::uint64_t changes, double now);

 private:
  double settle_, longest_;
  std::uint64_t seen_ = 0, written_ = 0;
  double firstUnwrittenAt_ = 0, lastChangeAt_ = 0;
};

}  // namespace eng
