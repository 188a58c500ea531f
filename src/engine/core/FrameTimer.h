#pragma once
// FrameTimer: where each frame's time goes. The game's own work (events, input, behaviours,
// physics steps, animation, UI layout, audio commands) apart from the UI draw list, the renderer
// and the swap, per frame, with medians and 95th percentiles for a report at the end of a run.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FramePart.h"
#include "engine/core/FrameReading.h"

namespace eng {

struct FrameRecord {
  std::array<double, kFramePartCount> seconds{};     // wall time, by FramePart
  std::array<ThreadUsage, kFramePartCount> usage{};  // the same spans on the thread's clocks
  double total = 0;                                  // the whole frame, its wait for the next aside
  ThreadUsage totalUsage;
  double at = 0;  // the engine's unscaled time when the frame began (real time in a window)
  double Of(FramePart p) const { return seconds[static_cast<std::size_t>(p)]; }
  const ThreadUsage& UsageOf(FramePart p) const { return usage[static_cast<std::size_t>(p)]; }
  /// The game's work in the frame: events, logic and the UI draw list.
  double GameLogic() const;
  ThreadUsage GameLogicUsage() const;
};

class FrameTimer {
 public:
  /// Seconds on a monotonic clock.
  using Clock = std::function<double()>;
  /// The calling thread's usage (ThreadUsageNow, or one a test steps by hand).
  using UsageProbe = std::function<ThreadUsage()>;
  /// Times with the steady clock unless given another (tests give one they step by hand).
  /// With a usage probe every reading also takes the thread's usage: about a microsecond of
  /// system calls per reading, a few per frame's game logic, so it is asked for separately.
  explicit FrameTimer(Clock clock = {}, UsageProbe usage = {});

  FrameReading Now() const { return {clock_(), usage_ ? usage_() : ThreadUsage{}}; }
  bool tracksUsage() const { return static_cast<bool>(usage_); }
  /// Opens a frame's record; parts added until EndFrame belong to it.
  void BeginFrame();
  void EndFrame();
  bool inFrame() const { return inFrame_; }
  /// Adds a span (two readings' difference) to a part of the open frame.
  void Add(FramePart part, const FrameReading& spent);

  const std::vector<FrameRecord>& frames() const { return frames_; }

  struct Spread {
    double median = 0, p95 = 0;  // seconds
  };
  /// Means per frame: counts are mostly 0 or 1, where a median says little.
  struct Counts {
    double waits = 0, preemptions = 0, minorFaults = 0;
  };
  struct Summary {
    std::size_t frames = 0;
    Spread gameLogic, events, uiList, draw, present, total;
    // On the thread's clock: the game logic on the CPU and the rest of its wall time (each
    // frame's difference, then spread), the renderer and the whole frame on the CPU.
    Spread gameLogicCpu, gameLogicOffCpu, drawCpu, totalCpu;
    Counts gameLogicCounts, totalCounts;
  };
  /// The frames that began once the engine's unscaled clock had reached `fromSeconds` (real
  /// seconds in a window, the fixed frames' seconds headless).
  Summary Summarise(double fromSeconds) const;
  /// A few lines for the end of a run: each part's median and 95th percentile in microseconds
  /// and the game logic's share of a 60 Hz frame.
  std::string Report(double fromSeconds) const;
  /// The same as JSON (the driver's state dump).
  nlohmann::json ToJson(double fromSeconds) const;

 private:
  Clock clock_;
  UsageProbe usage_;
  FrameReading frameStart_;
  bool inFrame_ = false;
  FrameRecord current_;
  std::vector<FrameRecord> frames_;
};

}  // namespace eng
