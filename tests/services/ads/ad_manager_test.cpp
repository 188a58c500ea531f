// The ad facade: one instance for the process, the mini-advert rotation, reward dispatch by
// reward type, the start-up sequence's timing and the store link.

#include <gtest/gtest.h>

#include "FakeAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform.h"
#include "engine/time/Time.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/ads/AdManager.h"
#include "services/ads/QorBridge.h"
#include "ui/RewardHandlers.h"

namespace {

// Counts the coin payouts that reach it through the reward handler interface.
class CoinsOffer : public eng::ComponentT<CoinsOffer>, public VideoCoinsRewardHandler {
 public:
  int paid = 0;
  void CollectCoinAnimation() override { ++paid; }
};

// Starts each test in a Start scene holding one facade and a recording network. The facade
// pointer, the reward type and the bridge's state are static and would leak from one test into the
// next, so they are reset on both sides.
class AdManagerTest : public ::testing::Test {
 protected:
  AdManagerTest() {
    QorBridge::ResetState();
    AdManager::_instance.Reset();
    // With -1 an earned reward has no handler, so a test must choose a type before it expects a
    // payout.
    AdManager::rewardType = -1;
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
    // The builder runs on every load of Start, so a second load creates another facade and points
    // `network` at the newer component.
    engine.RegisterScene("Start", 0, [this](eng::Scene&) { BuildStart(); });
    engine.RegisterScene("Menu", 1, [](eng::Scene&) { eng::GameObject::Create("MenuRoot"); });
    engine.LoadSceneNow("Start");
  }
  ~AdManagerTest() override {
    AdManager::_instance.Reset();
    AdManager::rewardType = -1;
    QorBridge::ResetState();
    eng::Platform::Uninstall();
  }

  void BuildStart() {
    auto& obj = eng::GameObject::Create("AdManager");
    AdManager& ads = obj.AddComponent<AdManager>();
    // The mini advert and its buttons hang below the facade's own object, while the loading popup
    // is a root object of its own.
    ads.Miniad = &eng::GameObject::Create("Miniad", &obj);
    ads.MiniadButton1 = &eng::GameObject::Create("Mini1", ads.Miniad.Get());
    ads.MiniadButton2 = &eng::GameObject::Create("Mini2", ads.Miniad.Get());
    ads.MiniadButton3 = &eng::GameObject::Create("Mini3", ads.Miniad.Get());
    ads.Loadingpopup = &eng::GameObject::Create("Loading");
    network = &obj.AddComponent<test::FakeAdNetwork>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }

  eng::Engine engine;
  test::FakeAdNetwork* network = nullptr;
};

TEST_F(AdManagerTest, TheFirstFacadeStaysAcrossLoadsAndALaterOneRemovesItself) {
  AdManager* first = AdManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->Miniad->activeSelf());
  engine.LoadSceneNow("Start");  // the start scene again brings a second facade
  // One frame lets the duplicate's removal take effect before the facades are counted.
  Frames(1);
  EXPECT_EQ(AdManager::Instance(), first);
  int facades = 0;
  engine.ForEachRoot([&](eng::GameObject& root) {
    facades += static_cast<int>(root.GetComponentsInChildren<AdManager>(true).size());
  });
  EXPECT_EQ(facades, 1);
}

TEST_F(AdManagerTest, TheMiniAdvertRotatesItsButtonsAndObeysItsSwitch) {
  AdManager& ads = *AdManager::Instance();
  std::vector<int> order;
  // Each Hideminiad call moves adnum on by one and wraps after 3, so three calls give 2, 3 and 1,
  // which brings the rotation back to the first button.
  for (int i = 0; i < 3; ++i) {
    ads.Hideminiad();
    order.push_back(ads.adnum);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
  ads.adnum = 2;
  ads.Callminiad();
  EXPECT_TRUE(ads.Miniad->activeSelf());
  EXPECT_FALSE(ads.MiniadButton1->activeSelf());
  EXPECT_TRUE(ads.MiniadButton2->activeSelf());
  EXPECT_FALSE(ads.MiniadButton3->activeSelf());
  // The switch is text: "0" makes Callminiad hide the advert, although the call before had just
  // shown it.
  ads.miniadnum = "0";
  ads.Callminiad();
  EXPECT_FALSE(ads.Miniad->activeSelf());
}

TEST_F(AdManagerTest, AnEarnedRewardGoesToTheHandlerOfTheRewardType) {
  auto& offer = eng::GameObject::Create("Offer").AddComponent<CoinsOffer>();
  network->payRewards = true;
  AdManager& ads = *AdManager::Instance();
  ads.ShowRewarded();  // reward type -1: nobody is paid
  EXPECT_EQ(offer.paid, 0);
  AdManager::rewardType = 1;
  ads.ShowRewarded();
  ads.ShowRewarded();  // the type is not reset after a dispatch
  EXPECT_EQ(offer.paid, 2);
  AdManager::rewardType = 2;  // no chest page in this scene
  ads.ShowRewarded();
  EXPECT_EQ(offer.paid, 2);
  // One request with type -1, two with type 1 and one with type 2 make four: the video is
  // requested whether or not anybody can be paid.
  EXPECT_EQ(network->rewarded, 4);
}

TEST_F(AdManagerTest, TheStartUpSequenceLoadsTheMenuAfterItsWaits) {
  AdManager& ads = *AdManager::Instance();
  ads.Callnextscene();
  // The clock starts once the sequence is under way. The 10 s limit in the loop keeps a sequence
  // that never reaches the menu from hanging the test; the checks below then fail instead.
  const double start = eng::Time::time();
  while (engine.activeScene()->name() == "Start" && eng::Time::time() - start < 10) Frames(1);
  EXPECT_EQ(engine.activeScene()->name(), "Menu");
  // 3 + 0.03 + 0.5 + 0.5 s of waiting, the load in the frame after.
  EXPECT_NEAR(eng::Time::time() - start, 4.03, 0.06);
  EXPECT_EQ(network->openAds, 0);
  EXPECT_EQ(AdManager::Instance(), &ads);  // it lives on in the menu
}

TEST_F(AdManagerTest, TheStartUpSequenceOffersALoadedAppOpenAdvert) {
  network->hasOpenAd = true;
  AdManager::Instance()->Callnextscene();
  const double start = eng::Time::time();
  while (engine.activeScene()->name() == "Start" && eng::Time::time() - start < 10) Frames(1);
  EXPECT_EQ(network->openAds, 1);
  // Half a second more than the 4.03 s without an advert. The tolerance of 0.06 s is under four
  // frames of 1/60 s, room for waits that end between two frames.
  EXPECT_NEAR(eng::Time::time() - start, 4.53, 0.06);
}

TEST_F(AdManagerTest, RateOpensTheStoreDetailsPageOfThePackage) {
  AdManager& ads = *AdManager::Instance();
  ads.PackageName = "com.example.game";
  ads.RateUS();
  auto calls = platform::HeadlessPlatform::Current()->CallsNamed("openURL");
  // The headless platform records the call instead of opening a browser, so the address built from
  // PackageName can be read back.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["url"], "https://play.google.com/store/apps/details?id=com.example.game");
  EXPECT_EQ(calls[0].args["allowed"], true);
}

}  // namespace
