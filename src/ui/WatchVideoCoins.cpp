#include "ui/WatchVideoCoins.h"

#include "progress/CoinFly.h"
#include "race/GameManager.h"
#include "ui/CoinPayout.h"
#include "ui/PageAds.h"

void WatchVideoCoins::WatchVideoToGetCoins() { PageAds::RequestRewarded(1); }

int WatchVideoCoins::VideoAmount() const {
  return is2xCoins ? 2 * BaseGame::GameManager::coinsCollected : kVideoCoins;
}

void WatchVideoCoins::Fly(const CoinFlyRow& row) {
  if (!coinRef) return;
  const eng::Vec3 centre = genPoint ? genPoint->position() : coinRef->transform().position();
  const eng::Transform& target = destinPoint ? *destinPoint : coinRef->transform();
  CoinFly::Play(row, *coinRef, centre, target);
}

void WatchVideoCoins::CollectCoinAnimation() {
  Fly(CoinFly::kWatchVideoCollect);
  AddCoins();
}

// The amount is fixed when the reward arrives: a race scene reloaded within the two seconds
// starts its next race with no coins, which must not empty the doubling reward.
void WatchVideoCoins::AddCoins() { CoinPayout::Schedule(VideoAmount(), false, kPayDelay); }

void WatchVideoCoins::NotifCoinAnimation() {
  Fly(CoinFly::kWatchVideoNotif);
  AddNoticCoins();
}

void WatchVideoCoins::AddNoticCoins() { CoinPayout::Schedule(kGiftCoins, false, kPayDelay); }
