#pragma once
// GoodPlayer: a scripted player for headless races (the level validator, end-to-end tests). Once
// a frame it looks at the user's runner and the level around it and decides whether to tap, as
// an attentive player would: when something blocks the runner, at the edge of a gap, in the air
// over a gap it cannot clear, before a danger, to answer a tutorial panel and to restart after a
// knock-out, and (reading how the moving dangers move) before a sweeper's arm or a rolling ball
// reaches the runner, waiting for it to pass before a restart. Its style makes it a human player
// (who taps a little late, by a seeded reaction time) or a careless one (who never jumps a gap).

#include <random>
#include <string>

#include "race/DangerForecast.h"

namespace race {

class Player;

class GoodPlayer {
 public:
  /// Why it tapped (for logs and reports).
  enum class Reason { None, Restart, Panel, Blocked, Gap, AirGap, Danger };

  struct Style {
    bool jumpsGaps = true;   // false: a careless player, who runs into every gap
    double reactionMin = 0;  // seconds from seeing a reason to tap to the tap
    double reactionMax = 0;
    unsigned seed = 0;  // of the reaction times
  };

  GoodPlayer() = default;
  explicit GoodPlayer(const Style& style) : style_(style), rng_(style.seed) {}

  /// Decides for this frame; when it returns a reason other than None the caller taps.
  Reason Decide(const Player& user, double now);
  /// Decides and, when it taps (after its reaction time), queues the tap on the engine's input.
  Reason Step(const Player& user, double now);

  int taps() const { return taps_; }
  static const char* ReasonName(Reason r);

  /// Seconds between two taps of its own (a second tap too soon would only be a single jump).
  static constexpr double kMinGap = 0.12;
  /// How long it takes to react to a block in front of the runner.
  static constexpr double kReaction = 0.1;
  /// The longest it holds a restart back for a moving danger to pass.
  static constexpr double kLongestWait = 3.0;

 private:
  bool PathBelow(const Player& user, float ahead, float depth) const;
  bool DangerAhead(const Player& user) const;
  bool StepAhead(const Player& user) const;
  /// Where the user's feet will be over the next `seconds`, running on or jumping now (at
  /// `jumpSpeed` upwards, or 0 for no jump), one frame apart.
  DangerForecast::Path Course(const Player& user, float seconds, float jumpSpeed) const;
  bool MovingDangerOnCourse(const Player& user, float seconds, float jumpSpeed) const;
  Reason MovingDanger(const Player& user) const;
  Reason Intent(const Player& user, double now);
  double ReactionTime();
  Style style_;
  DangerForecast forecast_;
  double lastLook_ = -1;
  float groundY_ = 0;  // the feet's height when last on the ground
  std::mt19937 rng_;
  Reason pending_ = Reason::None;
  double pendingAt_ = 0;
  double lastTap_ = -1e9;
  double blockedSince_ = -1;
  double restartHeldSince_ = -1;
  int taps_ = 0;
};

}  // namespace race
