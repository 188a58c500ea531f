#include "race/CoinStreak.h"

#include <algorithm>
#include <cmath>

namespace race {

float CoinStreak::Collect(double now) {
  const double gap = now - last_;
  // A clock that went back (a new race on a fresh engine) cannot continue a streak.
  const bool inStreak = any_ && gap >= 0 && gap <= kWindow;
  steps_ = inStreak ? std::min(steps_ + 1, kMaxSteps) : 0;
  any_ = true;
  last_ = now;
  return std::exp2(static_cast<float>(steps_) / 12.0f);
}

}  // namespace race
