// The chest page in the race scene: three openings per batch paying 100..490 coins each, keys
// and prizes safe at every moment, the locked batch and its offer, the new-batch limit, and the
// way back to the level-complete page without paying the race twice.

#include <gtest/gtest.h>

#include "e2e/RaceFixture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "progress/StoreManager.h"
#include "scenes/CharacterPages.h"
#include "ui/ChestHandler.h"
#include "ui/UiHandler.h"

namespace {

class ChestPageTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    eng::Prefs::SetInt(GameEnums::keysCollected, 3);
    StartRace(3);
    Frame();
    ui = BaseGame::UiHandler::Instance.Get();
    ui->ShowPage(scenes::kChestPage);
    Run(0.1f);
    chests = ui->pages[scenes::kChestPage]->GetComponent<ChestHandler>();
    ASSERT_NE(chests, nullptr);
    ASSERT_TRUE(PageOpen(scenes::kChestPage));
  }
  void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }
  eng::Transform& Chest(int i) { return *chests->chests[i]; }
  bool Tappable(int i) {
    return Chest(i).gameObject().GetComponent<eng::ui::Button>()->interactable();
  }
  int Keys() { return eng::Prefs::GetInt(GameEnums::keysCollected, 0); }
  /// Opens chest `i` and waits until its prize is paid and shown; returns the prize.
  int Open(int i) {
    const int before = StoreManager::GetCoins();
    chests->OpenChest(Chest(i));
    Run(3.1f);
    return StoreManager::GetCoins() - before;
  }

  BaseGame::UiHandler* ui = nullptr;
  ChestHandler* chests = nullptr;
};

bool IsPrize(int coins) { return coins >= 100 && coins <= 490 && coins % 10 == 0; }

int notified = 0;
void CountNotification() { ++notified; }

}  // namespace

TEST_F(ChestPageTest, ABatchPaysThreePrizesOneKeyEachAndThenLocks) {
  ASSERT_EQ(chests->chests.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_TRUE(Tappable(i)) << i;
    EXPECT_TRUE(eng::Tween::IsTweening(Chest(i))) << "chest " << i << " pulses";
  }
  int counted = 0;
  notified = 0;
  StoreManager::coinsUpdatedEvent += CoinsUpdateStatus(&CountNotification);
  const int wallet = StoreManager::GetCoins();

  // The prize is in the store as the chest is tapped, and one key is spent with it: stopping
  // the game at that moment loses neither.
  chests->OpenChest(Chest(4));
  EXPECT_TRUE(IsPrize(StoreManager::GetCoins() - wallet));
  EXPECT_EQ(Keys(), 2);
  EXPECT_FALSE(Tappable(4));
  EXPECT_FALSE(eng::Tween::IsTweening(Chest(4)) && Chest(4).localScale().x > 1.001f);
  EXPECT_FALSE(chests->backBtn->activeSelf()) << "the way out waits for the prize";
  Run(2.9f);
  EXPECT_EQ(notified, 0) << "the counters rise when the coins have flown, 3 s after the tap";
  Run(0.2f);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(chests->backBtn->activeSelf());
  EXPECT_FALSE(chests->watchVideoForKeys->activeSelf());
  counted += StoreManager::GetCoins() - wallet;

  const int second = Open(0);
  const int third = Open(8);
  EXPECT_TRUE(IsPrize(second) && IsPrize(third)) << second << " " << third;
  EXPECT_EQ(Keys(), 0);
  counted += second + third;
  EXPECT_EQ(StoreManager::GetCoins(), wallet + counted) << "each prize paid once";
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(Tappable(i)) << "chest " << i << " is locked";
  EXPECT_TRUE(chests->watchVideoForKeys->activeSelf());
  EXPECT_TRUE(chests->backBtn->activeSelf());
  // A tap that reaches a locked chest anyway pays nothing.
  chests->OpenChest(Chest(2));
  Run(3.1f);
  EXPECT_EQ(StoreManager::GetCoins(), wallet + counted);
}

TEST_F(ChestPageTest, NewBatchesComeThreeTimesAndOnlyByTheirReward) {
  for (int batch = 0; batch < 4; ++batch) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(IsPrize(Open(i))) << "batch " << batch;
    const bool offered = batch < 3;
    EXPECT_EQ(chests->watchVideoForKeys->activeSelf(), offered) << "after batch " << batch;
    if (!offered) break;
    // The offer asks for a video; without adverts nothing starts until a reward arrives.
    chests->RequestNewBatch();
    Frame();
    EXPECT_FALSE(Tappable(5));
    chests->WatchResult();
    EXPECT_FALSE(chests->watchVideoForKeys->activeSelf());
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(Tappable(i)) << "batch " << batch + 1;
    for (auto& key : chests->keys) EXPECT_FLOAT_EQ(key->transform().localScale().x, 1);
  }
  EXPECT_EQ(chests->views, 3);
  // A stray reward beyond the three grants no fourth new batch.
  chests->WatchResult();
  EXPECT_EQ(chests->views, 3);
  EXPECT_FALSE(Tappable(5));
}

TEST_F(ChestPageTest, OpenRandomChestBeforeAnyTapOpensChestZeroWithoutCountingIt) {
  ASSERT_EQ(chests->randChest, 0);
  chests->OpenRandomChest();
  Run(1.1f);
  EXPECT_TRUE(Chest(0).gameObject().FindChild("coin icon")->activeSelf());
  EXPECT_EQ(chests->chestsOpen, 0);
  EXPECT_TRUE(Tappable(0));
}

TEST_F(ChestPageTest, BackToTheLevelCompletePageShowsItAtOnceWithoutPayingTheRaceAgain) {
  BaseGame::GameManager::coinsCollected = 60;
  Open(3);
  const int wallet = StoreManager::GetCoins();
  chests->ShowLC();
  Run(0.5f);
  EXPECT_TRUE(PageOpen(2));
  Run(1);
  EXPECT_FALSE(PageOpen(scenes::kChestPage)) << "closed once its elements have slid out";
  Run(7);
  EXPECT_EQ(StoreManager::GetCoins(), wallet) << "the race's coins were paid by its first page";
  EXPECT_FALSE(ui->chestBtn->activeSelf()) << "the keys are spent";
}
