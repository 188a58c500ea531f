// The publisher bridge: interstitial pacing, the advance-advert alternation, the reward callback
// slot, forwarding only to targets that exist, the settings handler and the texture copy.

#include <gtest/gtest.h>

#include "FakeAdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorSettings.h"

namespace {

// Drives the bridge's static calls against fake advert targets in a one-scene engine and compares
// the counts the fakes keep. Each call goes through class-wide state (the gap, the last show time,
// the show count and the callback slot), so that state is reset before and after every test. Tests
// create their targets after the scene is loaded, step the game clock with RunTo where pacing
// matters, then call the bridge. The texture test needs none of this and runs without the fixture.
class QorBridgeTest : public ::testing::Test {
 protected:
  QorBridgeTest() {
    QorBridge::ResetState();
    engine.RegisterScene("S", 0, [](eng::Scene&) {});
    engine.LoadSceneNow("S");
  }
  ~QorBridgeTest() override { QorBridge::ResetState(); }

  test::FakeAdNetwork& AddNetwork() {
    return eng::GameObject::Create("Ads").AddComponent<test::FakeAdNetwork>();
  }
  // Runs frames until the game clock reaches `t`.
  void RunTo(double t) {
    while (eng::Time::time() < t) engine.Frame(0.25f);
  }

  eng::Engine engine;
};

TEST_F(QorBridgeTest, InterstitialsArePacedByTheGapAndTheFirstAlwaysPasses) {
  auto& network = AddNetwork();
  // With a gap of 30, the show at 5 passes, the two at 20 come only 15 later and are held back,
  // and the one at 36 is 31 after the first and passes.
  QorBridge::delayInAds = 30;
  RunTo(5);
  QorBridge::ShowInterstitialAd();
  EXPECT_EQ(network.interstitials, 1);
  RunTo(20);
  QorBridge::ShowInterstitialAd();
  QorBridge::ShowInterstialAdOnlyText();  // the same pacing
  // The sum covers both kinds, so a text-only advert slipping past the gap would fail here too.
  EXPECT_EQ(network.interstitials + network.textInterstitials, 1);
  RunTo(36);
  QorBridge::ShowInterstitialAd();
  EXPECT_EQ(network.interstitials, 2);
  EXPECT_EQ(QorBridge::firstAdCount, 2);
  // RunTo stops on the first 0.25 s frame at or past 36, so the stored time may be a little above
  // the target.
  EXPECT_NEAR(QorBridge::lastAdsShownedTime, 36, 0.3);

  // A gap of zero lets calls in the same frame through: 2 earlier shows plus 3 make 5.
  QorBridge::delayInAds = 0;
  for (int i = 0; i < 3; ++i) QorBridge::ShowInterstitialAd();
  EXPECT_EQ(network.interstitials, 5);
}

TEST_F(QorBridgeTest, WithoutTargetsNothingIsForwardedOrCounted) {
  QorBridge::ShowInterstitialAd();
  QorBridge::ShowRewardedVideo([] {});
  QorBridge::ShowBigAd();
  EXPECT_EQ(QorBridge::firstAdCount, 0);
  EXPECT_FALSE(QorBridge::callBack);
  EXPECT_FALSE(QorBridge::IsOpenAdAvailable());
  EXPECT_FALSE(QorBridge::IsBigAdVisible());
  EXPECT_FALSE(QorBridge::IsRewardAdsAvaialble());
}

TEST_F(QorBridgeTest, TheAdvanceAdvertAlternatesBigAdvertAndTwoInterstitials) {
  auto& network = AddNetwork();
  auto& overlay = eng::GameObject::Create("Overlay").AddComponent<test::FakeOverlay>();
  std::vector<char> shown;
  for (int i = 0; i < 5; ++i) {
    const int big = overlay.bigAds, ads = network.interstitials;
    QorBridge::ShowAdvanceAd();
    shown.push_back(overlay.bigAds > big ? 'B' : network.interstitials > ads ? 'I' : '-');
  }
  // The cycle is three calls long, so the fourth and fifth show it starting again.
  EXPECT_EQ(std::string(shown.begin(), shown.end()), "BIIBI");
}

TEST_F(QorBridgeTest, TheRewardRunsTheLastStoredCallbackAndKeepsIt) {
  AddNetwork();
  int first = 0, second = 0;
  QorBridge::ShowRewardedVideo([&] { ++first; });
  // Both kinds of rewarded advert share one slot, so this call replaces the first callback before
  // it has run.
  QorBridge::ShowInterstitialRewardedVideo([&] { ++second; });
  QorBridge::CallBackRewarded();
  QorBridge::CallBackIRewarded();
  EXPECT_EQ(first, 0);
  // Running the callback does not empty the slot, so two reward calls run it twice.
  EXPECT_EQ(second, 2);
}

TEST_F(QorBridgeTest, AnEnabledComponentTakesTheGapFromEachSettingsNotification) {
  auto& obj = eng::GameObject::Create("Bridge");
  obj.AddComponent<QorBridge>();
  QorSettings::basicSettings.delayInAds = 45;
  // The gap is taken whatever the message says, so a failed fetch still applies the current
  // record.
  QorSettings::GameSettingsFetchNotifies.Invoke("timeout");
  EXPECT_EQ(QorBridge::delayInAds, 45);
  // Switching the object off removes its listener, so the 10 set below never reaches the bridge.
  obj.SetActive(false);
  QorSettings::basicSettings.delayInAds = 10;
  QorSettings::GameSettingsFetchNotifies.Invoke("Success");
  EXPECT_EQ(QorBridge::delayInAds, 45);
  EXPECT_EQ(QorSettings::GameSettingsFetchNotifies.listenerCount(), 0u);
  // The fixture resets only the bridge, so the shared settings record has to be put back here.
  QorSettings::basicSettings = {};
}

TEST(QorBridgeTexture, ConvertTextureToSpriteCopiesTheWholePicture) {
  eng::Image texture;
  texture.width = 256;
  texture.height = 128;
  // Four bytes per pixel: 256 * 128 * 4 = 131072 bytes.
  texture.rgba.assign(256 * 128 * 4, 7);
  eng::SpriteRef sprite = QorBridge::ConvertTextureToSprite(texture);
  ASSERT_TRUE(sprite && sprite->image);
  EXPECT_EQ(sprite->shape, eng::SpriteShape::Picture);
  EXPECT_EQ(sprite->image->width, 256);
  EXPECT_EQ(sprite->image->height, 128);
  EXPECT_EQ(sprite->image->rgba, texture.rgba);
  // Equal bytes at another address show that the sprite has its own buffer and does not depend on
  // the source texture.
  EXPECT_NE(sprite->image->rgba.data(), texture.rgba.data());
}

}  // namespace
