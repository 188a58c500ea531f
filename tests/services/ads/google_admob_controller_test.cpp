// The ad network controller against a recording SDK: the settings check, the start of adverts,
// the request rule and retry timers per format, rewards paid once through the bridge, the
// not-ready toast, the app-open advert and the banner's destroy-and-show.

#include <gtest/gtest.h>

#include "FakeAdNetwork.h"
#include "FakeAdSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/ads/GoogleAdMobController.h"
#include "services/ads/QorBridge.h"
#include "services/publisher/QorSettings.h"

namespace {

using C = GoogleAdMobController;
using R = eEventResult;

// Puts the controller and the overlay on one object beside a recording SDK. Adverts do not start
// by themselves: a test calls Start, then plays the network's part by firing events on the fakes
// and passes time with Seconds.
class AdMobControllerTest : public ::testing::Test {
 protected:
  AdMobControllerTest() {
    C::ResetState();
    QorBridge::ResetState();
    QorSettings::basicSettings = {};
    // With 0 here adverts would be disabled whatever the version text says, so the tests begin
    // from 1.
    QorSettings::basicSettings.adsVisibility = 1;
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
    // Added before the scene loads, so the SDK is already in the engine when the controller is
    // created.
    sdk = &engine.AddSystem<test::FakeAdSdk>();
    engine.RegisterScene("Start", 0, [this](eng::Scene&) {
      auto& obj = eng::GameObject::Create("Ads");
      controller = &obj.AddComponent<C>();
      controller->versionText = "1.4b";
      overlay = &obj.AddComponent<test::FakeOverlay>();
    });
    engine.LoadSceneNow("Start");
    // Set after the reset above, which would otherwise come too late and could drop it. From here
    // on `paid` counts the rewards that come through the bridge.
    QorBridge::callBack = [this] { ++paid; };
  }
  ~AdMobControllerTest() override {
    // The settings event outlives the test, so listeners left on it could be called for a
    // controller that is gone.
    QorSettings::GameSettingsFetchNotifies.RemoveAllListeners();
    QorSettings::basicSettings = {};
    QorBridge::ResetState();
    C::ResetState();
    ServiceOverlay::instance.Reset();
    eng::Platform::Uninstall();
  }

  // Plays the arrival of the settings, which makes the controller compare the versions again and
  // start adverts if they are allowed. Tests call it a second time to apply settings changed
  // midway.
  void Start() { QorSettings::GameSettingsFetchNotifies.Invoke("Success"); }
  void Seconds(double s) {
    // Steps of 0.01 s. Adding 0.5 rounds to the nearest frame count, so 11.9 s gives 1190 frames
    // even if the product falls slightly below that.
    for (int i = 0; i < static_cast<int>(s * 100 + 0.5); ++i) engine.Frame(0.01f);
  }
  std::size_t Interstitials() const {
    // Filtered by unit, because the SDK's list also holds the text-only interstitial.
    return sdk->InterstitialsFor(C::android_Interstitial_Id).size();
  }
  std::shared_ptr<test::FakeInterstitial> Interstitial() const {
    // The newest one. At least one must have been requested, since back() on an empty vector is
    // undefined, so call Start first.
    return sdk->InterstitialsFor(C::android_Interstitial_Id).back();
  }

  eng::Engine engine;
  test::FakeAdSdk* sdk = nullptr;
  C* controller = nullptr;
  test::FakeOverlay* overlay = nullptr;
  int paid = 0;
};

TEST_F(AdMobControllerTest, TheVersionTextDisablesAdvertsOnlyWhenItMatchesExactly) {
  struct Case {
    int adsVisibility;
    const char* disableAdsVersions;
    bool disabled;
  };
  // The controller's version is "1.4b". The comparison is case-sensitive and an empty text matches
  // nothing, but visibility 0 disables adverts even where the text does not match, as with "2.0".
  const Case cases[] = {{1, "1.4b", true}, {1, "1.4B", false}, {1, "2.0", false},
                        {1, "", false},    {0, "", true},      {0, "2.0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disableAdsVersions);
    // All cases share one SDK, so a case is judged by whether the list grew and not by its total.
    const std::size_t before = sdk->interstitials.size();
    QorSettings::basicSettings.adsVisibility = c.adsVisibility;
    QorSettings::basicSettings.disableAdsVersions = c.disableAdsVersions;
    // An earlier case may have left the state at requested, which blocks another load; none makes
    // the interstitial requestable again.
    controller->resultInt = R::none;
    Start();
    EXPECT_EQ(controller->disableAds, c.disabled);
    EXPECT_EQ(sdk->interstitials.size() > before, !c.disabled) << "whether adverts started";
    EXPECT_EQ(controller->resultInt, c.disabled ? R::none : R::requested);
  }
}

TEST_F(AdMobControllerTest, StartingAdvertsConfiguresTheSdkAndPreloadsEveryFormatButTheBanner) {
  Start();
  EXPECT_TRUE(sdk->pauseOnBackground);
  EXPECT_EQ(sdk->config.tagForChildDirectedTreatment, -1);
  EXPECT_EQ(sdk->config.testDeviceIds,
            (std::vector<std::string>{"SIMULATOR", C::Settings().testDeviceId}));
  EXPECT_EQ(sdk->initializations, 1);
  // Test mode: the four test units, the other two keep their production ids.
  EXPECT_EQ(C::android_Interstitial_Id, C::Settings().test.interstitial);
  EXPECT_EQ(C::android_Rewarded_Id, C::Settings().test.rewarded);
  EXPECT_EQ(C::android_Interstitial_Id_Only_Text, C::Settings().production.interstitialOnlyText);
  ASSERT_EQ(Interstitials(), 1u);
  EXPECT_EQ(Interstitial()->request.keywords, (std::vector<std::string>{C::Settings().keyword}));
  EXPECT_EQ(sdk->InterstitialsFor(C::android_Interstitial_Id_Only_Text).size(), 1u);
  EXPECT_EQ(sdk->rewardeds.size(), 1u);
  EXPECT_EQ(sdk->riUnits, (std::vector<std::string>{C::android_Rewarded_Interstitial_Id}));
  EXPECT_EQ(sdk->appOpenUnits, (std::vector<std::string>{C::Settings().test.openAd}));
  // A banner is first created by ShowBanner, not by the start of adverts.
  EXPECT_TRUE(sdk->banners.empty());
  for (R state : {controller->resultInt, controller->resultIntOT, controller->resultRV,
                  controller->resultIRV})
    EXPECT_EQ(state, R::requested);

  // Ready adapters start the mediation network, when one is configured.
  sdk->initDone({{"A", {ads::AdapterState::Ready, ""}}, {"B", {ads::AdapterState::NotReady, ""}}});
  // Adapter A is ready, yet nothing starts, as no mediation network is configured here.
  EXPECT_TRUE(sdk->mediationStarts.empty());
}

TEST_F(AdMobControllerTest, TwoLoadFailuresLeaveOneRetryTwelveSecondsAfterTheSecond) {
  Start();
  Interstitial()->OnFailedToLoad({3, "No fill."});
  EXPECT_EQ(controller->resultInt, R::failedToLoad);
  Seconds(5);
  Interstitial()->OnFailedToLoad({3, "No fill."});
  // The first failure alone would retry at 12 s, the second, at 5 s, moves that to 17 s. This step
  // ends at 16.9 s, past the first deadline with no new load, and the next one at 17.1 s, after
  // the retry.
  Seconds(11.9);
  EXPECT_EQ(Interstitials(), 1u) << "no retry before 12 s after the second failure";
  Seconds(0.2);
  EXPECT_EQ(Interstitials(), 2u);
  EXPECT_EQ(controller->resultInt, R::requested);
  Seconds(13);
  EXPECT_EQ(Interstitials(), 2u) << "the first failure's timer was replaced";
}

TEST_F(AdMobControllerTest, RetryDelaysDifferPerFormat) {
  Start();
  sdk->rewardeds.back()->OnFailedToLoad({3, "No fill."});
  sdk->riLoads.back()(nullptr, ads::AdError{3, "No fill."});
  // The rewarded interstitial reports its failure through the main-thread queue, so its state
  // changes, and its 9 s start, when the queue runs. The rewarded video's failure is handled at
  // once.
  sdk->RunQueue();
  EXPECT_EQ(controller->resultIRV, R::failedToLoad);
  Seconds(5.1);
  EXPECT_EQ(sdk->rewardeds.size(), 2u) << "rewarded video after 5 s";
  EXPECT_EQ(sdk->riLoads.size(), 1u);
  // Brings the total to 9.1 s, just past the longer delay.
  Seconds(4);
  EXPECT_EQ(sdk->riLoads.size(), 2u) << "rewarded interstitial after 9 s";
}

TEST_F(AdMobControllerTest, OpeningBlocksALoadAndClosingStartsOne) {
  Start();
  Interstitial()->FireLoaded();
  controller->ShowInterstitialAd();
  EXPECT_EQ(Interstitial()->shows, 1);
  Interstitial()->OnOpening();
  EXPECT_EQ(controller->resultInt, R::opening);
  // The fake stays loaded after a show. With the flag cleared the next call finds nothing to show
  // and would ask for a new advert, were it not for the opening state.
  Interstitial()->loaded = false;
  controller->ShowInterstitialAd();
  EXPECT_EQ(Interstitials(), 1u) << "an advert on screen is not replaced";
  Interstitial()->OnClosed();
  ASSERT_EQ(Interstitials(), 2u);
  // front() is the advert just closed: it is destroyed and a second one requested in its place.
  EXPECT_TRUE(sdk->InterstitialsFor(C::android_Interstitial_Id).front()->destroyed);
  EXPECT_EQ(controller->resultInt, R::requested);
  controller->ShowInterstitialAd();
  EXPECT_EQ(Interstitials(), 2u) << "a load under way is not doubled";
}

TEST_F(AdMobControllerTest, ARewardPaysOnceThroughTheBridgeAndReloadsThenTheCloseLoadsAgain) {
  Start();
  // Held separately because back() moves on to the replacement as soon as the reward triggers a
  // load, while the later events still come from this first advert.
  auto first = sdk->rewardeds.back();
  first->OnLoaded();
  controller->ShowRewardedAd();
  EXPECT_EQ(first->shows, 1);
  first->OnOpening();
  first->OnEarnedReward({"coins", 1});
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(sdk->rewardeds.size(), 2u) << "a new load at once";
  first->OnEarnedReward({"coins", 1});  // the network repeats itself
  EXPECT_EQ(paid, 1) << "one advert pays once";
  // The reward's reload is still under way, but the close event overwrites the requested state and
  // so permits another load: one advert from the start, one from the reward, one from the close.
  first->OnClosed();
  EXPECT_EQ(sdk->rewardeds.size(), 3u) << "the close is requestable too";
  EXPECT_EQ(controller->resultRV, R::requested);
  EXPECT_TRUE(overlay->toasts.empty());
}

TEST_F(AdMobControllerTest, EachFormatsEventsChangeOnlyItsOwnState) {
  using Handler = void (C::*)(const std::string&);
  struct Format {
    const char* name;
    Handler on;
    R C::*state;
  };
  // Pairs each event handler with the state field it may change. A format added to the controller
  // needs its own row to be covered.
  const Format formats[] = {{"banner", &C::OnAdBanner, &C::resultBanner},
                            {"interstitial", &C::OnAdInt, &C::resultInt},
                            {"text-only", &C::OnAdIntOT, &C::resultIntOT},
                            {"rewarded", &C::OnAdRV, &C::resultRV},
                            {"rewarded interstitial", &C::OnAdIRV, &C::resultIRV}};
  C& c = *controller;
  for (const Format& f : formats) {
    SCOPED_TRACE(f.name);
    // Clearing all five states before each event exposes a handler that writes to another format's
    // field. Five events against five fields make 25 checks.
    for (const Format& g : formats) c.*g.state = R::none;
    (c.*f.on)("Opening");
    for (const Format& g : formats)
      EXPECT_EQ(c.*g.state, &g == &f ? R::opening : R::none) << g.name;
  }
}

TEST_F(AdMobControllerTest, ARewardedRequestWithNothingToShowTellsThePlayer) {
  controller->ShowRewardedAd();  // before adverts started: no object at all
  EXPECT_EQ(overlay->toasts, (std::vector<std::string>{"Rewarded ad is not ready yet."}));
  EXPECT_TRUE(sdk->rewardeds.empty()) << "nothing else happens";
  controller->ShowRewardedInterstitialAd();
  EXPECT_EQ(overlay->toasts.size(), 2u);

  // An object that failed to load cannot play either: the toast, and a load at once.
  Start();
  // Now an object exists but its load failed. The show request reports that and loads again
  // immediately, without waiting for the 5 s retry.
  sdk->rewardeds.back()->OnFailedToLoad({3, "No fill."});
  controller->ShowRewardedAd();
  EXPECT_EQ(overlay->toasts.size(), 3u);
  EXPECT_EQ(sdk->rewardeds.front()->shows, 0);
  EXPECT_EQ(sdk->rewardeds.size(), 2u);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdMobControllerTest, TheRewardedInterstitialQueuesItsEventsToTheMainThread) {
  Start();
  auto ad = std::make_shared<test::FakeRewardedInterstitial>();
  // An advert with no error means success. The pointer is stored during the callback, whereas the
  // state follows when the queue runs.
  sdk->riLoads.back()(ad, std::nullopt);
  EXPECT_EQ(controller->rewardedInterstitialAd(), ad) << "stored in the callback itself";
  EXPECT_EQ(controller->resultIRV, R::requested) << "the event waits for the main thread";
  sdk->RunQueue();
  EXPECT_EQ(controller->resultIRV, R::loaded);
  controller->ShowRewardedInterstitialAd();
  ASSERT_EQ(ad->shows, 1);
  ad->onReward({"coins", 1});
  ad->onReward({"coins", 1});
  // Dismissal drops the advert straight away, but both rewards and the close are still queued, so
  // nothing has been paid yet.
  ad->OnDismissed();
  EXPECT_EQ(controller->rewardedInterstitialAd(), nullptr);
  EXPECT_EQ(paid, 0);
  sdk->RunQueue();
  EXPECT_EQ(paid, 1);
  // One load from the start of adverts, one from the reward and one from the close. The repeated
  // reward adds neither a payment nor a load.
  EXPECT_EQ(sdk->riLoads.size(), 3u) << "the reward and the close each start a load";
}

TEST_F(AdMobControllerTest, TheAppOpenAdvertShowsOnceAndIsGoneAfterItsDismissal) {
  controller->OnApplicationPause(false);  // resuming with no object does nothing
  Start();
  auto ad = std::make_shared<test::FakeAppOpen>();
  sdk->appOpenLoads.back()(ad, std::nullopt);
  EXPECT_TRUE(controller->IsOpenAdAvailable());
  controller->ShowAppOpenAd();
  ASSERT_EQ(ad->shows, 1);
  ad->OnPresented();
  EXPECT_TRUE(controller->isShowingAppOpenAd());
  EXPECT_FALSE(controller->IsOpenAdAvailable());
  controller->ShowAppOpenAd();
  // Passing false means the app resumes, which is another occasion to show the advert; like the
  // direct request before it, it must not show a second time.
  controller->OnApplicationPause(false);
  EXPECT_EQ(ad->shows, 1) << "nothing while it is on screen";
  ad->OnDismissed();
  EXPECT_FALSE(controller->isShowingAppOpenAd());
  // The showing flag is cleared in the event itself, but the advert is destroyed from the queue,
  // so the queue has to run before `destroyed` is checked.
  sdk->RunQueue();
  EXPECT_TRUE(ad->destroyed);
  EXPECT_FALSE(controller->IsOpenAdAvailable());
  controller->OnApplicationPause(false);
  EXPECT_EQ(ad->shows, 1);
  EXPECT_EQ(sdk->appOpenLoads.size(), 1u) << "a new one only with the next start of adverts";
}

TEST_F(AdMobControllerTest, AHiddenBannerIsMadeAgainAndShowsOnlyOnceLoaded) {
  Start();
  controller->ShowBanner();
  ASSERT_EQ(sdk->banners.size(), 1u);
  EXPECT_EQ(sdk->banners[0]->shows, 0) << "the show request only loads it";
  sdk->banners[0]->OnLoaded();
  // A banner takes two requests: the first creates and loads it, and one made after OnLoaded shows
  // it.
  controller->ShowBanner();
  EXPECT_EQ(sdk->banners[0]->shows, 1);
  EXPECT_TRUE(controller->isBannerVisible);
  // Hiding destroys the banner object, so the next request starts over with a second object that
  // has to load before it can be shown.
  QorBridge::HideBanner();
  EXPECT_TRUE(sdk->banners[0]->destroyed);
  EXPECT_FALSE(controller->isBannerVisible);
  controller->ShowBanner();
  ASSERT_EQ(sdk->banners.size(), 2u);
  EXPECT_EQ(sdk->banners[1]->shows, 0);
  sdk->banners[1]->OnLoaded();
  controller->ShowBanner();
  EXPECT_EQ(sdk->banners[1]->shows, 1);
}

TEST_F(AdMobControllerTest, WhileAdvertsAreDisabledRequestsRestButLoadedOnesStillShow) {
  Start();
  Interstitial()->FireLoaded();
  QorSettings::basicSettings.adsVisibility = 0;
  // Repeating the settings notice makes the controller read the new visibility and set disableAds.
  // The interstitial loaded earlier is kept and can still be shown.
  Start();
  ASSERT_TRUE(controller->disableAds);
  controller->ShowInterstitialAd();
  EXPECT_EQ(Interstitial()->shows, 1);
  Interstitial()->OnClosed();
  // Closing would normally request a replacement. While adverts are disabled the count stays at
  // one and the state returns to none.
  EXPECT_EQ(Interstitials(), 1u);
  EXPECT_EQ(controller->resultInt, R::none);
}

}  // namespace
