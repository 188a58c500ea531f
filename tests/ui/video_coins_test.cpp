// Video coins on the level-complete page: the reward pays 1000 (or twice the race's coins on the
// doubling offer) two seconds after the coins start to fly, once, even when the offer is switched
// off or the race scene reloads during the wait; the gift pays 1000 without a video.

#include <gtest/gtest.h>

#include "e2e/RaceFixture.h"
#include "engine/platform/Toasts.h"
#include "progress/StoreManager.h"
#include "services/ads/AdManager.h"
#include "ui/UiHandler.h"
#include "ui/WatchVideoCoins.h"

namespace {

class VideoCoinsTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    StartRace(3);
    Frame();
    auto* ui = BaseGame::UiHandler::Instance.Get();
    ui->ShowPage(2);
    Run(0.1f);
    plain = ui->watchVidBtnLc->GetComponent<WatchVideoCoins>();
    doubling = ui->x2coinsBtn->GetComponent<WatchVideoCoins>();
    ASSERT_TRUE(plain && doubling);
    eng::Prefs::SetInt(GameEnums::totalCoins, 100);
  }
  void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }
  int Wallet() { return StoreManager::GetCoins(); }
  WatchVideoCoins* plain = nullptr;
  WatchVideoCoins* doubling = nullptr;
};

}  // namespace

TEST_F(VideoCoinsTest, TheRewardPaysTwoSecondsAfterTheFlightStartsAndOnlyOnce) {
  struct Case {
    bool doubles;
    int raceCoins, paid;
  };
  const Case cases[] = {{false, 37, 1000}, {true, 37, 74}, {true, 0, 0}};
  for (const Case& c : cases) {
    BaseGame::GameManager::coinsCollected = c.raceCoins;
    WatchVideoCoins& offer = c.doubles ? *doubling : *plain;
    const int before = Wallet();
    offer.CollectCoinAnimation();
    Run(1.95f);
    EXPECT_EQ(Wallet(), before) << "not before 2 s";
    Run(0.1f);
    EXPECT_EQ(Wallet(), before + c.paid) << c.raceCoins << (c.doubles ? " doubled" : "");
    Run(3);
    EXPECT_EQ(Wallet(), before + c.paid) << "paid once";
  }
}

TEST_F(VideoCoinsTest, ThePaymentSurvivesTheOfferSwitchingOffAndTheSceneReloading) {
  plain->CollectCoinAnimation();
  plain->gameObject().SetActive(false);
  Run(2.1f);
  EXPECT_EQ(Wallet(), 1100);

  BaseGame::GameManager::coinsCollected = 45;
  doubling->CollectCoinAnimation();
  engine_->LoadScene("Game");  // NEXT pressed during the wait: the new race has no coins yet
  Run(2.1f);
  EXPECT_EQ(BaseGame::GameManager::coinsCollected, 0);
  EXPECT_EQ(Wallet(), 1190) << "the doubled coins of the race that earned them";
}

TEST_F(VideoCoinsTest, TheOfferAsksTheFacadeAndTheGiftPaysWithoutAVideo) {
  eng::GameObject& holder = eng::GameObject::Create("AdManager");
  auto& ads = holder.AddComponent<AdManager>();
  eng::Toasts::Clear();
  plain->WatchVideoToGetCoins();
  EXPECT_EQ(AdManager::rewardType, 1);
  ASSERT_NE(eng::Toasts::Current(), nullptr);
  EXPECT_EQ(eng::Toasts::Current()->text, "Rewarded ad is not ready yet.");
  Run(2.1f);
  EXPECT_EQ(Wallet(), 100) << "no reward, no coins";
  // The reward reaches the first active offer through the facade's dispatch.
  ads.OnRewardedEarned();
  Run(2.1f);
  EXPECT_EQ(Wallet(), 1100);
  plain->NotifCoinAnimation();
  Run(2.1f);
  EXPECT_EQ(Wallet(), 2100);
}
