// The coin counter: its text, one more subscription per enable, and a lost text widget.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "progress/CoinsStatus.h"
#include "progress/StoreManager.h"

namespace {
// Follows one counter from creation to destruction, watching its label and the number of
// subscribers on the wallet's event. The total and the event are static and outlive a test, so the
// fixture resets both before each one and clears the event again afterwards.
class CoinsStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Prefs::OpenInMemory();
    StoreManager::totalCoins = 0;
    StoreManager::coinsUpdatedEvent.Clear();
  }
  void TearDown() override {
    StoreManager::coinsUpdatedEvent.Clear();
    eng::Prefs::Close();
  }
  eng::Engine engine;
};
}  // namespace

TEST_F(CoinsStatusTest, ShowsPlusTheTotalAndEachEnableSubscribesOnceMore) {
  eng::Prefs::SetInt("totalCoins", 1250);
  auto& counter = eng::GameObject::Create("Coins");
  auto& text = eng::GameObject::Create("Label", &counter).AddComponent<eng::ui::Text>();
  auto& status = counter.AddComponent<CoinsStatus>();  // finds the child's text
  EXPECT_EQ(text.text(), "+1250");
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 1u);

  counter.SetActive(false);
  counter.SetActive(true);
  // Deactivating kept the first subscription and reactivating added another, so the count grows
  // with each off and on.
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 2u);
  StoreManager::AddCoins(50, false);
  EXPECT_EQ(text.text(), "+1300");

  // Calling Disable directly does remove a subscription, one of the two.
  status.Disable();
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 1u);

  eng::Destroy(&text.gameObject());  // the widget goes, the subscription stays harmless
  engine.Frame(0.02f);
  StoreManager::AddCoins(5, false);
  // The total still moves without a label: 1250 + 50 + 5.
  EXPECT_EQ(StoreManager::GetCoins(), 1305);
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 1u);

  eng::Destroy(&counter);
  engine.Frame(0.02f);
  StoreManager::AddCoins(5, false);
  // No code here unsubscribes; the last subscription goes with its component.
  EXPECT_EQ(StoreManager::coinsUpdatedEvent.Count(), 0u);
}
