#pragma once
// A moment on a frame timer's clocks (wall time and the thread's usage), or the span between two.

#include "engine/core/ThreadUsage.h"

namespace eng {

struct FrameReading {
  double wall = 0;  // seconds
  ThreadUsage usage;
  FrameReading& operator+=(const FrameReading& o) {
    wall += o.wall;
    usage += o.usage;
    return *this;
  }
  FrameReading& operator-=(const FrameReading& o) {
    wall -= o.wall;
    usage -= o.usage;
    return *this;
  }
  friend FrameReading operator-(FrameReading a, const FrameReading& b) { return a -= b; }
};

}  // namespace eng
