#pragma once
// WatchVideoCoins: a coin offer. Its button asks for a rewarded video; the reward plays the coin
// flight and pays 1000 coins (or twice the race's coins on the doubling offer) two seconds later.
// A gift control pays 1000 coins with a wider burst and no video.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "progress/CoinFly.h"
#include "ui/RewardHandlers.h"

class WatchVideoCoins : public eng::ComponentT<WatchVideoCoins>, public VideoCoinsRewardHandler {
 public:
  static constexpr int kVideoCoins = 1000;
  static constexpr int kGiftCoins = 1000;
  static constexpr float kPayDelay = 2;

  eng::Ref<eng::GameObject> coinRef;
  eng::Ref<eng::Transform> genPoint, destinPoint;
  /// The offer doubles the race's coins instead of paying 1000.
  bool is2xCoins = false;

  /// The offer's button: a rewarded video whose reward comes back as CollectCoinAnimation.
  void WatchVideoToGetCoins();
  /// The video's reward: the coin flight, then AddCoins.
  void CollectCoinAnimation() override;
  /// Pays the offer's amount two seconds from now.
  void AddCoins();
  /// The gift: a wide burst, then AddNoticCoins.
  void NotifCoinAnimation();
  /// Pays the gift two seconds from now.
  void AddNoticCoins();
  /// What the video pays now: twice the race's coins on the doubling offer, else 1000.
  int VideoAmount() const;

 private:
  void Fly(const CoinFlyRow& row);
};
