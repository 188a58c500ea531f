// Edited or damaged saves: the ints the game does arithmetic on are clamped when read.

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/Prefs.h"
#include "progress/GameEnums.h"
#include "progress/StoreManager.h"
#include "progress/StoredInts.h"
#include "race/RaceRules.h"

using eng::Prefs;

// Puts raw values into the store and checks that they come back within the range the game can use.
// Clamping happens on reading, so a bad value may sit in the store until something writes a new
// one. The same concern is followed into the rule for earning keys and into the coin wallet.
TEST(StoredInts, OutOfRangeValuesAreClampedWhenRead) {
  struct Case {
    const char* key;
    int stored, read;
  } cases[] = {
      {GameEnums::keysCollected, INT_MAX, 3},
      {GameEnums::keysCollected, -7, 0},
      {GameEnums::keysCollected, 2, 2},
      {GameEnums::totalCoins, INT_MIN, 0},
      {GameEnums::totalCoins, INT_MAX, INT_MAX},
      {GameEnums::levelsCompleted, 0, 1},
      {GameEnums::levelsCompleted, INT_MIN, 1},
      {GameEnums::levelsCompleted, INT_MAX, StoredInts::kMaxLevelCounter},
      {GameEnums::bestScore, -1, 0},
      {"GAMEKEY4COINS", -5, -5},  // no range of its own: as stored
  };
  Prefs::OpenInMemory();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    Prefs::SetInt(c.key, c.stored);
    EXPECT_EQ(StoredInts::Read(c.key, 0), c.read);
  }
  Prefs::Close();
}

TEST(StoredInts, AKeyEarnedWithAnEditedCountEndsAtTheCap) {
  EXPECT_EQ(race::KeysAfterEarning(INT_MAX), 3);
  EXPECT_EQ(race::KeysAfterEarning(2), 3);
  EXPECT_EQ(race::KeysAfterEarning(0), 1);
  // The result is 0 and not 1, so a negative count is not raised to 0 before the key is added.
  EXPECT_EQ(race::KeysAfterEarning(INT_MIN), 0);
}

TEST(StoredInts, TheWalletNeverReadsANegativeTotal) {
  Prefs::OpenInMemory();
  StoreManager::ResetState();
  Prefs::SetInt(GameEnums::totalCoins, -500);
  EXPECT_EQ(StoreManager::GetCoins(), 0);
  StoreManager::AddCoins(30, false);
  // The sum starts from the clamped 0, giving 30; starting from the stored -500 would have given
  // -470.
  EXPECT_EQ(Prefs::GetInt(GameEnums::totalCoins), 30);
  Prefs::Close();
}
