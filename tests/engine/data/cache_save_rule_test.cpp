// A growing cache is written once a burst of changes has settled, or after the longest wait when
// changes never stop; never while nothing changed since the last write.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/data/CacheSaveRule.h"

namespace {

struct Frame {
  double at;
  std::uint64_t changes;
};

// The times at which the rule (settle 1.5 s, longest 10 s) says to write, over frames every
// 0.25 s: the frames listed set the change count from then on.
std::vector<double> WriteTimes(const std::vector<Frame>& counts, double until) {
  eng::CacheSaveRule rule(1.5, 10.0);
  std::vector<double> writes;
  std::uint64_t changes = 0;
  std::size_t next = 0;
  for (int i = 0; i * 0.25 <= until; ++i) {
    const double now = i * 0.25;
    while (next < counts.size() && counts[next].at <= now) changes = counts[next++].changes;
    if (rule.Due(changes, now)) writes.push_back(now);
  }
  return writes;
}

TEST(CacheSaveRule, WritesOnceABurstSettlesAndNeverWithoutAChange) {
  struct Case {
    const char* what;
    std::vector<Frame> counts;
    std::vector<double> writes;
  };
  std::vector<Frame> trickle;  // a change every second, for ever
  for (int s = 1; s <= 30; ++s) trickle.push_back({static_cast<double>(s), std::uint64_t(s)});
  const Case cases[] = {
      {"nothing ever changes", {}, {}},
      {"changed before the first frame", {{0, 3}}, {1.5}},
      {"one change", {{2, 1}}, {3.5}},
      {"a burst: the last change sets the time", {{2, 1}, {2.5, 2}, {3, 5}}, {4.5}},
      {"a second burst after the first was written", {{1, 1}, {6, 2}}, {2.5, 7.5}},
      {"changes that never stop are written 10 s after the first unwritten one", trickle, {11, 22}},
      // A count that moves back (a cache started afresh) is a change like any other.
      {"the count goes back", {{1, 4}, {5, 1}}, {2.5, 6.5}},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteTimes(c.counts, 25), c.writes) << c.what;
}

}  // namespace
