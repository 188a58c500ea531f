// A won race is kept from the moment it is won, whatever the player does next: the level counter
// moves on at the finish (once, however the page is left), and the race's coins reach the wallet
// once when the player hurries on through NEXT and PLAY before they have landed, sends the app
// away (a phone may end it there) or the app is ended before they land.

#include "RaceFixture.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "race/Level.h"
#include "ui/CoinPayout.h"
#include "ui/UiHandler.h"

namespace {

using BaseGame::GameManager;
using BaseGame::UiHandler;

int Counter() { return eng::Prefs::GetInt(GameEnums::levelsCompleted, 1); }

class RaceResultsKept : public RaceFixture {
 protected:
  /// Plays `level` to its start, hands the race `coins` and wins it.
  void Win(int coins, int level = 3) {
    StartRace(level);
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive; }, 6));
    GameManager::coinsCollected = coins;
    GameManager::Instance->LevelComplete();
    Frame();
  }
  void WinWithCoins(int coins, int level = 3) {
    Win(coins, level);
    ASSERT_TRUE(RunUntil([] { return PageOpen(2); }, 8)) << "no level-complete page";
  }
};

TEST_F(RaceResultsKept, HurryingOnBeforeTheCoinsLandStillPaysThemOnce) {
  const int before = StoreManager::GetCoins();
  WinWithCoins(40);
  ASSERT_TRUE(TapButtonOnceShown("NextBtn"));
  ASSERT_TRUE(TapButtonOnceShown("PlayBtn"));
  ASSERT_TRUE(RunUntil(
      [] { return GameManager::Instance && GameManager::Instance->PlayedLevel() == 4; }, 3))
      << "PLAY did not start the next level";
  EXPECT_LT(StoreManager::GetCoins(), before + 40) << "paid before the flight landed";
  RunUntil([] { return false; }, 8);
  EXPECT_EQ(StoreManager::GetCoins(), before + 40);
  EXPECT_EQ(CoinPayout::Pending(), 0);
}

TEST_F(RaceResultsKept, SendingTheAppAwayOnTheResultsPaysAtOnceAndOnce) {
  const int before = StoreManager::GetCoins();
  WinWithCoins(60);
  Frame();
  EXPECT_EQ(StoreManager::GetCoins(), before) << "the flight has not landed yet";
  engine_->QueuePause(true);
  Frame();
  EXPECT_EQ(StoreManager::GetCoins(), before + 60) << "not kept when the app left the screen";
  engine_->QueuePause(false);
  RunUntil([] { return false; }, 8);
  EXPECT_EQ(StoreManager::GetCoins(), before + 60) << "paid again when the flight landed";
}

TEST_F(RaceResultsKept, CoinsStillOnTheirWayWhenTheAppEndsArePaidAtTheNextStartOnce) {
  // Ended on the podium, just after the results page opened, and as the coins fly.
  for (float endedAfter : {0.5f, 4.5f, 8.5f}) {
    SCOPED_TRACE(endedAfter);
    const int before = StoreManager::GetCoins();
    Win(80);
    RunUntil([] { return false; }, endedAfter);
    ASSERT_EQ(StoreManager::GetCoins(), before);
    EXPECT_EQ(eng::Prefs::GetInt(CoinPayout::kOnTheWayKey), 80) << "not kept in the save data";
    // The app ends here: what was under way goes with it, the store is all the next run has.
    eng::GameObject* payer = eng::GameObject::Find("CoinPayout");
    ASSERT_NE(payer, nullptr);
    eng::Destroy(payer);
    Frame();
    ASSERT_EQ(CoinPayout::Pending(), 0);
    CoinPayout::PayLeftovers();
    EXPECT_EQ(StoreManager::GetCoins(), before + 80);
    CoinPayout::PayLeftovers();
    StartRace(3);
    RunUntil([] { return false; }, 5);
    EXPECT_EQ(StoreManager::GetCoins(), before + 80) << "paid twice";
  }
}

TEST_F(RaceResultsKept, TheWinMovesTheCounterOnAtTheFinishAndOnceWhicheverWayThePageIsLeft) {
  Win(0);
  EXPECT_EQ(Counter(), 4) << "a win lost if the app ends before its page is left";
  ASSERT_TRUE(RunUntil([] { return PageOpen(2); }, 8));
  ASSERT_TRUE(TapButtonOnceShown("NextBtn"));
  EXPECT_EQ(Counter(), 4) << "NEXT moved on again";
  ASSERT_TRUE(TapButtonOnceShown("PlayBtn"));
  ASSERT_TRUE(RunUntil(
      [] { return GameManager::Instance && GameManager::Instance->PlayedLevel() == 4; }, 3));
  EXPECT_EQ(Counter(), 4);
}

TEST_F(RaceResultsKept, ASkipVideoAfterAWonBonusLayoutStartsTheNextLevelWithoutASecondAdvance) {
  // A bonus layout finished by arrival offers SKIP on its level-complete page; the app was away
  // and back on that page before the video paid.
  int bonus = 0;
  for (int level = 1; level <= ContentLevelCount() && !bonus; ++level) {
    StartRace(level);
    Frame();
    if (GameManager::currentLevel && GameManager::currentLevel->isBonusLevel) bonus = level;
  }
  ASSERT_GT(bonus, 0) << "no bonus layout in the content";
  WinWithCoins(0, bonus);
  engine_->QueuePause(true);
  Frame();
  engine_->QueuePause(false);
  Frame();
  ASSERT_EQ(Counter(), bonus + 1);
  UiHandler::Instance->OnSkip();
  UiHandler::Instance->OnSkip();  // the reward event sent twice
  ASSERT_TRUE(RunUntil(
      [bonus] {
        return GameManager::Instance && GameManager::Instance->PlayedLevel() == bonus + 1;
      },
      4))
      << "the skip did nothing";
  EXPECT_EQ(Counter(), bonus + 1);
}

}  // namespace
