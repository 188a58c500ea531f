// The timed bonus race as a player meets it: NEXT on the bonus trigger level leads through the
// character page into the bonus layout's count-down; when the time is up the runner stops and
// the bonus page pays the coins; NEXT then plays the level after it, whose timer counts up.

#include <string>

#include "RaceFixture.h"
#include "engine/ui/UiSystem.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "race/Level.h"
#include "race/Timer.h"
#include "race/TimerText.h"
#include "ui/UiHandler.h"

namespace {

using BaseGame::GameManager;
using BaseGame::UiHandler;

// Plays the bonus race in-process on RaceFixture and judges it by the open pages, the stored level
// counter, the wallet and GameManager's static race state. A test starts a race, waits with
// RunUntil for a state or page, then compares coins, timer text and counter with values it read
// earlier. The order matters: the wallet is read before the race and the coins after the race has
// stopped. A wait gives up at its limit in seconds, and the ASSERT around it keeps later lines
// from reading a race or page that never came.
class BonusRace : public RaceFixture {
 protected:
  static int Counter() { return eng::Prefs::GetInt(GameEnums::levelsCompleted, 1); }
  bool UntilRacing(float seconds = 8) {
    return RunUntil([] { return GameManager::gameActive && !GameManager::isPause; }, seconds);
  }
  bool UntilPage(int page, float seconds) {
    return RunUntil([page] { return PageOpen(page); }, seconds);
  }
};

TEST_F(BonusRace, NextOnTheTriggerLevelLeadsThroughTheCharacterPageIntoTheCountDown) {
  StartRace(10);
  ASSERT_TRUE(UntilRacing());
  GameManager::Instance->LevelComplete();
  ASSERT_TRUE(UntilPage(race::PageIndex(race::RacePage::LevelComplete), 12));
  ASSERT_TRUE(TapButtonOnceShown("NextBtn"));
  ASSERT_TRUE(UntilPage(race::PageIndex(race::RacePage::CharacterTryAgain), 3));
  EXPECT_EQ(Counter(), 11);
  // This reference turns false once the trigger level's manager is destroyed, so the wait below
  // needs the old race gone and a new manager in its place.
  eng::Ref<GameManager> trigger = GameManager::Instance;
  ASSERT_TRUE(TapButtonOnceShown("PlayBtn"));
  ASSERT_TRUE(RunUntil([&] { return !trigger && GameManager::Instance; }, 2))
      << "PLAY starts the bonus race instead of opening the character page again";
  EXPECT_EQ(GameManager::Instance->PlayedLevel(), 11);
  EXPECT_EQ(Counter(), 11) << "one advance for the trigger level";
  ASSERT_TRUE(GameManager::currentLevel->isBonusLevel);
  ASSERT_TRUE(UntilRacing());
  // The condition is never true, so this runs the full two seconds and its false result is
  // dropped.
  RunUntil([] { return false; }, 2);
  const int seconds = GameManager::currentLevel->bonusSeconds;
  // With 30 seconds in the layout, for example, the text two seconds in would be 00:28.
  EXPECT_EQ(BaseGame::Timer::Text(), race::FormatMinutesSeconds(seconds - 2))
      << "the timer counts down from the layout's seconds";
}

TEST_F(BonusRace, TimeUpStopsTheRunnerPaysTheCoinsAndNextPlaysTheLevelAfter) {
  const int wallet = StoreManager::GetCoins();
  StartRace(11);
  ASSERT_TRUE(UntilRacing());
  useBot = true;
  const int seconds = GameManager::currentLevel->bonusSeconds;
  ASSERT_TRUE(RunUntil([] { return !GameManager::gameActive; }, seconds + 1.0f));
  const int coins = GameManager::coinsCollected;
  EXPECT_GT(coins, 0) << "the runner picked coins up on its way";
  EXPECT_EQ(BaseGame::Timer::Text(), "00:00");
  EXPECT_FALSE(User().playerActive) << "the runner stops when the time is up";
  // Taken before the wait for the page, so a runner still moving in between would show as a
  // changed z.
  const glm::vec3 stoppedAt = User().transform().position();
  ASSERT_TRUE(UntilPage(race::PageIndex(race::RacePage::BonusComplete), 2));
  EXPECT_FLOAT_EQ(User().transform().position().z, stoppedAt.z) << "and stays stopped";
  EXPECT_EQ(StoreManager::GetCoins(), wallet + coins) << "the haul is paid with the page";
  EXPECT_EQ(GameManager::completesForChest, 0) << "a bonus race is no completion";
  EXPECT_EQ(Counter(), 12) << "the counter moves on with the time up (kept if the app ends)";

  // NEXT twice in one frame: one level on, no more, and no second payment
  UiHandler::Instance->OnNextFun();
  UiHandler::Instance->OnNextFun();
  // Instance is tested because it can be empty between two races, and the lines below dereference
  // it.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance && !PageOpen(5); }, 2));
  EXPECT_EQ(Counter(), 12);
  EXPECT_EQ(StoreManager::GetCoins(), wallet + coins);
  ASSERT_EQ(GameManager::Instance->PlayedLevel(), 12);
  // This flag is static, so it would outlast the bonus race if nothing cleared it.
  EXPECT_FALSE(GameManager::isBonusLevel) << "the timed race ended with its layout";
  useBot = false;
  ASSERT_TRUE(UntilRacing());
  RunUntil([] { return false; }, 3);
  EXPECT_EQ(BaseGame::Timer::Text(), "00:03") << "level 12's timer counts up";
}

TEST_F(BonusRace, TheWinKeyEndsTheBonusRaceAsTimeUpDoesAndPaysOnce) {
  const int wallet = StoreManager::GetCoins();
  StartRace(11);
  ASSERT_TRUE(UntilRacing());
  useBot = true;
  // At least one coin is needed: with none, the payment check at the end would hold even if
  // nothing was paid, or the haul was paid twice.
  ASSERT_TRUE(RunUntil([] { return GameManager::coinsCollected > 0; }, 6));
  useBot = false;
  // the win key pressed twice, the second while the first ending is under way
  for (int press = 0; press < 2; ++press) {
    eng::Input::QueueKey(eng::Key::F, true);
    Frame();
    eng::Input::QueueKey(eng::Key::F, false);
    Frame();
  }
  const int coins = GameManager::coinsCollected;
  EXPECT_FALSE(GameManager::gameActive);
  EXPECT_FALSE(User().playerActive) << "the runner stops as it does when the time is up";
  ASSERT_TRUE(UntilPage(race::PageIndex(race::RacePage::BonusComplete), 3));
  // Gives a late level-complete page or a second payment five seconds to turn up before the
  // checks.
  RunUntil([] { return false; }, 5);
  EXPECT_FALSE(PageOpen(race::PageIndex(race::RacePage::LevelComplete)))
      << "a bonus race never shows the ordinary level-complete page";
  EXPECT_EQ(StoreManager::GetCoins(), wallet + coins) << "the haul is paid once";
  EXPECT_EQ(GameManager::completesForChest, 0) << "a bonus race is no completion";
}

}  // namespace
