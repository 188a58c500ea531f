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

namespace eng {

struct FrameRecord {
  std::array<double, kFramePartCount> seconds{};  // by FramePart
  double total = 0;                               // the whole frame, its wait for the next aside
  double at = 0;  // the engine's unscaled time when the frame began (real time in a window)
  double Of(FramePart p) const { return seconds[static_cast<std::size_t>(p)]; }
  /// The game's work in the frame: events, logic and the UI draw list.
  double GameLogic() const;
};

class FrameTimer {
 public:
  /// Seconds on a monotonic clock.
  using Clock = std::function<double()>;
  /// Times with the steady clock unless given another (tests give one they step by hand).
  explicit FrameTimer(Clock clock = {});

  double Now() const { return clock_(); }
  /// Opens a frame's record; parts added until EndFrame belong to it.
  void BeginFrame();
  void EndFrame();
  bool inFrame() const { return inFrame_; }
  void Add(FramePart part, double seconds);

  const std::vector<FrameRecord>& frames() const { return frames_; }

  struct Spread {
    double median = 0, p95 = 0;  // seconds
  };
  struct Summary {
    std::size_t frames = 0;
    Spread gameLogic, events, uiList, draw, present, total;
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
  double frameStart_ = 0;
  bool inFrame_ = false;
  FrameRecord current_;
  std::vector<FrameRecord> frames_;
};

}  // namespace eng
