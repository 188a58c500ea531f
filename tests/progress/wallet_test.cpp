// The coin wallet's clamps and re-read rules, its change event, and the publisher currency.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "progress/GameData.h"
#include "progress/LogCapture.h"
#include "progress/StoreManager.h"

using eng::Prefs;

namespace {
// Exercises the coin wallet, which keeps its total both in the store and in a static member, and
// raises a static event on changes. Adding and deducting start from different copies, so tests
// change one copy directly to see which is used. Listeners are a plain function that counts in
// this variable and a component whose life the engine controls. The fixture resets all of this
// shared state for each test.
int g_calls = 0;
void CountCall() { ++g_calls; }

// A component, so that its handler is tied to an object the engine can destroy.
class Listener : public eng::ComponentT<Listener> {
 public:
  int calls = 0;
  void Changed() { ++calls; }
};

class WalletTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    StoreManager::totalCoins = 0;
    StoreManager::coinsUpdatedEvent.Clear();
    g_calls = 0;
  }
  void TearDown() override {
    StoreManager::coinsUpdatedEvent.Clear();
    Prefs::Close();
  }
};
}  // namespace

TEST_F(WalletTest, AddAndDeductClampAtZeroAndLogTheAddition) {
  EXPECT_EQ(StoreManager::GetCoins(), 0);
  Prefs::SetInt("totalCoins", 30);
  StoreManager::coinsUpdatedEvent += CountCall;
  {
    test::LogCapture log;
    StoreManager::AddCoins(50, true);
    // The line arrives through the error log although nothing failed.
    EXPECT_EQ(log.errors, std::vector<std::string>{"-->> AddCoins 50"});
  }
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 80);
  EXPECT_EQ(g_calls, 1);

  Prefs::SetInt("totalCoins", 30);
  // 30 - 100 would be -70, so the total stops at 0.
  StoreManager::AddCoins(-100, false);
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 0);
  EXPECT_EQ(StoreManager::totalCoins, 0);

  // Only the member is set, as a deduction starts from it: 1500 - 2000 is clamped to 0.
  StoreManager::totalCoins = 1500;
  StoreManager::DeductCoins(2000);
  EXPECT_EQ(Prefs::GetInt("totalCoins", -1), 0);
  // The two clamped changes raised the event as well.
  EXPECT_EQ(g_calls, 3);
}

TEST_F(WalletTest, AddRereadsTheStoreButDeductUsesTheTotalInMemory) {
  StoreManager::AddCoins(100, false);
  Prefs::SetInt("totalCoins", 500);  // written behind the wallet's back
  StoreManager::DeductCoins(30);
  // 100 - 30 from memory; the 500 in the store is overwritten without being read.
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 70);

  Prefs::SetInt("totalCoins", 500);
  StoreManager::AddCoins(10, false);
  EXPECT_EQ(Prefs::GetInt("totalCoins"), 510);
}

TEST_F(WalletTest, AFreshStoreReadsTheInMemoryTotalAsDefault) {
  StoreManager::totalCoins = 42;  // absent key: the in-memory total is the default
  EXPECT_EQ(StoreManager::GetCoins(), 42);
  StoreManager::totalCoins = 0;
  EXPECT_EQ(StoreManager::GetCoins(), 0);
}

TEST_F(WalletTest, SubscriptionsCountPerSubscribeAndDieWithTheirComponent) {
  eng::Engine engine;
  auto& obj = eng::GameObject::Create("counter");
  auto& l = obj.AddComponent<Listener>();
  auto handler = CoinsUpdateStatus::Bind(&l, &Listener::Changed);
  StoreManager::coinsUpdatedEvent += handler;
  StoreManager::coinsUpdatedEvent += handler;
  StoreManager::AddCoins(1, false);
  // The same handler added twice is held twice and runs twice for one change.
  EXPECT_EQ(l.calls, 2);

  StoreManager::coinsUpdatedEvent -= handler;  // removes one of the two
  StoreManager::AddCoins(1, false);
  EXPECT_EQ(l.calls, 3);

  eng::Destroy(&obj);
  // The frame lets the engine carry out the destruction before the subscribers are checked.
  engine.Frame(0.02f);
  EXPECT_FALSE(StoreManager::coinsUpdatedEvent.HasSubscribers());
  StoreManager::AddCoins(1, false);  // must not reach the destroyed listener
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 0u);
}

TEST_F(WalletTest, PublisherCurrencyIgnoresItsTypeAndLeavesTheWalletAlone) {
  StoreManager::AddCoins(7, false);
  GameData::SetCurrency(eCurrencyType::coins, 125);
  // Set as coins and read as gold, so both types share one value.
  EXPECT_EQ(GameData::GetCurrency(eCurrencyType::gold), 125);
  EXPECT_EQ(StoreManager::GetCoins(), 7);
  // The level reads as 1 while nothing has been stored.
  EXPECT_EQ(GameData::GetLevel(), 1);
  GameData::SetLevel(4);
  EXPECT_EQ(Prefs::GetInt("Level"), 4);
}
