// Frame pacing without vsync: frames keep a steady rate, and a slow frame (the first one always
// is) is followed at once by the next, neither by a burst to catch up nor by a whole period of
// sleep.
#include <gtest/gtest.h>

#include "platform/sdl/FramePacer.h"

namespace {

using platform::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacer, KeepsTheRateAndStartsTheFrameAfterASlowOneAtOnce) {
  const auto period = milliseconds(16);
  const Clock::time_point t0 = Clock::now();
  FramePacer pacer;
  struct Step {
    int nowMs;   // when the frame ended
    int wakeMs;  // when the next one may start
  } steps[] = {
      {40, 40},    // the first frame: due at once
      {44, 56},    // a quick frame waits for its period
      {58, 72},    // a little late: the rate holds
      {120, 120},  // a slow frame: the next starts at once, no extra period
      {122, 136},  // and the rate resumes from there, no burst of frames
      {137, 152},
  };
  for (const Step& s : steps) {
    const auto wake = pacer.Next(t0 + milliseconds(s.nowMs), period);
    EXPECT_EQ(wake - t0, milliseconds(s.wakeMs)) << "frame ending at " << s.nowMs << " ms";
  }
}

}  // namespace
