#include "race/TimerText.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace race {

int RoundHalfEven(double seconds) { return static_cast<int>(std::nearbyint(seconds)); }

std::string FormatMinutesSeconds(int seconds) {
  // A negative span prints without a sign, as the time-span format does.
  const int s = std::abs(seconds);
  return fmt::format("{:02}:{:02}", (s / 60) % 60, s % 60);
}

}  // namespace race
