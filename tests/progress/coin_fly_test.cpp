// The coin fly effect: ten copies around the centre, flying to the target, fading, sounding only
// with the stored sound switch on, and gone after the row's lifetime.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "progress/CoinFly.h"

namespace {
// Plays the coin effect in a running engine and then inspects the scene it leaves behind. The
// fixture builds a parent that holds one inactive template with an image and a short clip, and a
// separate target to fly to. The effect's copies appear as siblings of the template, which is how
// Copies tells them apart. Movement, fading and removal advance only while Run steps the engine.
class CoinFlyTest : public ::testing::Test {
 protected:
  CoinFlyTest() {
    eng::Prefs::OpenInMemory();
    parent = &eng::GameObject::Create("Coins");
    coin = &eng::GameObject::Create("CoinRef", parent);
    coin->AddComponent<eng::ui::Image>();
    auto& source = coin->AddComponent<eng::AudioSource>();
    // With play on awake off, a copy found playing was started by the effect and not by its own
    // activation.
    source.SetPlayOnAwake(false);
    source.SetClip(eng::AudioClip::FromFloat("coin", std::vector<float>(800, 0.2f), 8000, 1));
    coin->SetActive(false);
    target = &eng::GameObject::Create("Counter");
    target->transform().SetPosition({300, 900, 0});
  }
  ~CoinFlyTest() override { eng::Prefs::Close(); }
  std::vector<eng::GameObject*> Copies() const {
    std::vector<eng::GameObject*> out;
    for (auto& c : parent->children())
      if (c.get() != coin && c->Alive()) out.push_back(c.get());
    return out;
  }
  void Run(float seconds) {
    // The frame count is truncated to a whole number: 2.5 s gives 125 frames of 0.02 s.
    for (int i = 0, n = static_cast<int>(seconds * 50); i < n; ++i) engine.Frame(0.02f);
  }

  eng::Engine engine;
  eng::GameObject *parent = nullptr, *coin = nullptr, *target = nullptr;
};
}  // namespace

TEST_F(CoinFlyTest, OffsetsFollowTheirRow) {
  const eng::Vec3 r(0.5f, -0.25f, 0.75f), centre(10, 20, 30);
  // This row scales all three parts by 200 and leaves the centre out; the next two scale x and y
  // by 5 and take z equal to the centre's z (30) and y (20).
  EXPECT_EQ(CoinFly::Offset(CoinFly::kWatchVideoNotif, r, centre), eng::Vec3(100, -50, 150));
  EXPECT_EQ(CoinFly::Offset(CoinFly::kUpgradeCollect, r, centre), eng::Vec3(2.5f, -1.25f, 30));
  EXPECT_EQ(CoinFly::Offset(CoinFly::kChestCollect, r, centre), eng::Vec3(2.5f, -1.25f, 20));
}

TEST_F(CoinFlyTest, TenCoinsBurstFlyToTheCounterFadeAndGo) {
  eng::Prefs::SetInt("soundsIsOn", 1);
  const eng::Vec3 centre(0, 0, 0);
  CoinFly::Play(CoinFly::kLevelCompleteCollect, *coin, centre, target->transform());
  auto copies = Copies();
  ASSERT_EQ(copies.size(), 10u);
  for (auto* c : copies) {
    EXPECT_TRUE(c->activeSelf());
    EXPECT_LE(glm::length(c->transform().position() - centre), 5.0f + 1e-4f);
    EXPECT_TRUE(c->GetComponent<eng::AudioSource>()->isPlaying());  // waiting for its turn
  }
  Run(2.5f);  // every coin has arrived (at most 0.8 + 0.5 + 1 s) and faded (1 + 1 s)
  for (auto* c : copies) {
    EXPECT_NEAR(glm::length(c->transform().position() - eng::Vec3(300, 900, 0)), 0, 1e-2);
    EXPECT_NEAR(c->GetComponent<eng::ui::Image>()->color().a, 0, 1e-3);
  }
  // This brings the total to 3.1 s. The raw pointers in copies must not be used from here on,
  // because their objects are gone.
  Run(0.6f);
  EXPECT_TRUE(Copies().empty());
  EXPECT_FALSE(coin->activeSelf());  // the template stays as it was
}

TEST_F(CoinFlyTest, CoinsAreSilentUnlessTheStoredSwitchIsOn) {
  CoinFly::Play(CoinFly::kChestCollect, *coin, {}, target->transform());  // key absent: reads 0
  for (auto* c : Copies()) EXPECT_FALSE(c->GetComponent<eng::AudioSource>()->isPlaying());
}
