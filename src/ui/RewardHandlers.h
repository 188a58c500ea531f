#pragma once
// The game handlers a rewarded video can pay, as the ad facade finds them: the first active
// component implementing the interface in the loaded scenes (the video-coin offer, the chest page,
// the character page). The skip-level reward goes to the race scene's UiHandler.

#include "engine/seq/Routine.h"

/// Reward type 1: the video-coin offer.
class VideoCoinsRewardHandler {
 public:
  virtual ~VideoCoinsRewardHandler() = default;
  virtual void CollectCoinAnimation() = 0;
};

/// Reward type 2: the chest page's video batch.
class ChestRewardHandler {
 public:
  virtual ~ChestRewardHandler() = default;
  virtual void WatchResult() = 0;
};

/// Reward types 3 (character-page coins) and 4 (unlock a character).
class UpgradeRewardHandler {
 public:
  virtual ~UpgradeRewardHandler() = default;
  virtual void watchResult() = 0;
  /// The unlock sequence; the facade starts it on the handler's component with (-1, 0, true).
  virtual eng::Routine Unlock(int i, float delay, bool fromReward) = 0;
};
