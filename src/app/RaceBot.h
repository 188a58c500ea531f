#pragma once
// RaceBot: a scripted player for headless races, screenshots and the level checks. Each frame it
// looks at the user's runner as a careful player would and taps: when a step blocks the way,
// before a gap, again at the top of a jump that would not clear, and to get going after a reset.

namespace app {

class RaceBot {
 public:
  /// Decides this frame's tap and queues it (call before the frame runs).
  void BeforeFrame();
  /// Taps queued so far.
  int taps() const { return taps_; }

 private:
  bool WantsTap();
  int taps_ = 0;
  int cooldownFrames_ = 0;
};

}  // namespace app
