#pragma once
// When the next frame of a window without vsync may start: a steady rate, no burst of frames to
// catch up after a slow one, and no whole extra period of sleep after it either.

#include <chrono>

namespace platform {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// The time to sleep until before the next frame; `now` or earlier means start it at once.
  Clock::time_point Next(Clock::time_point now, Clock::duration period) {
    // Fell behind (a slow frame, or the first one): the next frame is due now.
    if (next_ < now - period) next_ = now - period;
    next_ += period;
    return next_;
  }

 private:
  Clock::time_point next_{};
};

}  // namespace platform
