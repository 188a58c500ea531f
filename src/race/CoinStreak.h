#pragma once
// Coins picked up in quick succession climb in pitch: each coin within a second of the last one
// sounds a semitone higher, up to a cap; a pause in collecting starts again at the base note.

namespace race {

class CoinStreak {
 public:
  /// Longest gap (game seconds) between two coins of one streak.
  static constexpr double kWindow = 1.0;
  /// Semitones the streak climbs at most.
  static constexpr int kMaxSteps = 8;

  /// Counts a coin picked up at game time `now`; returns its playback pitch (1 = base note).
  float Collect(double now);
  /// Semitones above the base note of the last coin.
  int steps() const { return steps_; }
  void Reset() { *this = CoinStreak(); }

 private:
  bool any_ = false;
  double last_ = 0;
  int steps_ = 0;
};

}  // namespace race
