// The sandbox ad network: its settings text, loads that take their latency and obey the fill
// rate, callbacks of two formats on a worker thread handed back through the main-thread queue,
// and full-screen adverts that cover a game that holds still, with their close and reward rules
// and the reward faults it can be told to make.

#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sandbox/SandboxAdNetwork.h"

namespace {

using platform::SandboxAdConfig;
using platform::SandboxAdNetwork;

TEST(SandboxAdConfig, ReadsEveryKnownSettingAndRefusesTheRest) {
  std::string error;
  // Spaces before a setting are skipped, both at the start and after a comma.
  auto c = SandboxAdConfig::Parse(
      " fill=0.5, latency=2,fail_show=0.1,fail_load=0.25,"
      "reward=twice,order=reversed",
      error);
  ASSERT_TRUE(c) << error;
  EXPECT_DOUBLE_EQ(c->fill, 0.5);
  EXPECT_DOUBLE_EQ(c->latency, 2);
  EXPECT_DOUBLE_EQ(c->failShow, 0.1);
  EXPECT_DOUBLE_EQ(c->failLoad, 0.25);
  EXPECT_EQ(c->reward, SandboxAdConfig::RewardFault::Twice);
  EXPECT_TRUE(c->outOfOrder);
  // Empty text is valid and leaves the defaults, among them a fill of 1.
  ASSERT_TRUE(SandboxAdConfig::Parse("", error));
  EXPECT_DOUBLE_EQ(SandboxAdConfig::Parse("", error)->fill, 1);

  // Values out of range, a number with text after it, a name without a value, unknown words and an
  // unknown name: each refuses the whole text.
  for (const char* bad : {"fill=1.5", "fill=-0.1", "latency=61", "latency=nan", "fill=0.5x", "fill",
                          "reward=sometimes", "order=sideways", "speed=2"}) {
    SCOPED_TRACE(bad);
    // Cleared each time, so that a message left by the case before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(SandboxAdConfig::Parse(bad, error));
    EXPECT_FALSE(error.empty());
  }
}

// Runs a real engine with input, UI and the ad network on the headless platform. Tests move time
// with Seconds() and compare the names that the callbacks of Rewarded() add to events.
class SandboxAdNetworkTest : public ::testing::Test {
 protected:
  SandboxAdNetworkTest() {
    eng::Platform::Install(std::make_unique<platform::HeadlessPlatform>());
    eng::Platform::SetScreenSize(1080, 1920);
    engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::ui::UiSystem>();
    net = &engine.AddSystem<SandboxAdNetwork>(SandboxAdConfig{}, 1);
    engine.RegisterScene("S", 0, [](eng::Scene&) { eng::GameObject::Create("Root"); });
    engine.LoadSceneNow("S");
    // The audio pause is static and outlives an engine, so it is reset before and after each test.
    eng::AudioListener::SetPause(false);
  }
  ~SandboxAdNetworkTest() override {
    eng::AudioListener::SetPause(false);
    eng::Platform::Uninstall();
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest frame: 1.1 s is 66 frames. A plain cast would lose a frame
    // whenever the product came out just under a whole number.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Frame(1.0f / 60.0f);
  }
  // A rewarded video that records its events by name.
  std::shared_ptr<ads::RewardedAd> Rewarded() {
    auto ad = net->CreateRewardedAd("unit");
    ad->OnLoaded = [this] { events.push_back("Loaded"); };
    ad->OnFailedToLoad = [this](const ads::AdError&) { events.push_back("FailedToLoad"); };
    ad->OnOpening = [this] { events.push_back("Opening"); };
    ad->OnFailedToShow = [this](const ads::AdError&) { events.push_back("FailedToShow"); };
    ad->OnClosed = [this] { events.push_back("Closed"); };
    ad->OnEarnedReward = [this](const ads::Reward&) { events.push_back("Rewarded"); };
    return ad;
  }
  // 1.1 seconds is enough for a load at the default latency. The events are cleared after it, so a
  // test sees only what showing the advert causes, without "Loaded".
  std::shared_ptr<ads::RewardedAd> LoadedRewarded() {
    auto ad = Rewarded();
    ad->LoadAd({});
    Seconds(1.1);
    events.clear();
    return ad;
  }

  eng::Engine engine;
  // Points at the system the engine owns, so it is valid only as long as the engine.
  SandboxAdNetwork* net = nullptr;
  std::vector<std::string> events;
};

TEST_F(SandboxAdNetworkTest, LoadsTakeTheirLatencyAndObeyTheFillRate) {
  net->SetConfig(SandboxAdConfig{.latency = 2});
  auto ad = Rewarded();
  ad->LoadAd({});
  // Just short of the 2 second latency; the 0.2 s that follow step over it.
  Seconds(1.9);
  EXPECT_TRUE(events.empty());
  Seconds(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"Loaded"}));

  // A fill of 0 makes each load fail, and with no latency the answers come within the few frames
  // run below.
  net->SetConfig(SandboxAdConfig{.fill = 0, .latency = 0});
  events.clear();
  auto first = Rewarded(), second = Rewarded();
  first->LoadAd({});
  second->LoadAd({});
  Rewarded()->LoadAd({});  // dropped at once: nothing comes back for it
  Seconds(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"FailedToLoad", "FailedToLoad"}));
  // The failure is reported before Show() returns, so no frame has to run before the check.
  second->Show();
  EXPECT_EQ(events.back(), "FailedToShow") << "an advert that never loaded cannot show";
  EXPECT_FALSE(net->fullScreenShown());
}

TEST_F(SandboxAdNetworkTest, TwoFormatsCallBackOnAWorkerAndTheQueueRunsOnTheMainThread) {
  const auto main = std::this_thread::get_id();
  std::thread::id loadThread, queueThread;
  std::shared_ptr<ads::AppOpenAd> appOpen;
  int queuedAtFrame = -1;
  // This callback runs on a worker thread and writes to the test's locals, so they are read only
  // after the frames that let it finish.
  net->LoadAppOpenAd("unit", ads::AdOrientation::Portrait, {},
                     [&](std::shared_ptr<ads::AppOpenAd> ad, std::optional<ads::AdError> e) {
                       loadThread = std::this_thread::get_id();
                       EXPECT_FALSE(e);
                       appOpen = std::move(ad);
                       // The way back from the worker: the job waits in the queue until the main
                       // thread runs it.
                       net->RunOnMainThread([&] {
                         queueThread = std::this_thread::get_id();
                         queuedAtFrame = static_cast<int>(eng::Time::frameCount());
                       });
                     });
  Seconds(1.1);
  ASSERT_TRUE(appOpen);
  EXPECT_NE(loadThread, main);
  EXPECT_EQ(queueThread, main);
  // It started at -1, so a positive number shows that the queued job ran, and that it ran after
  // frames had begun.
  EXPECT_GT(queuedAtFrame, 0);

  std::thread::id presentedThread;
  // Set before Show(), which is what brings it about.
  appOpen->OnPresented = [&] { presentedThread = std::this_thread::get_id(); };
  appOpen->Show();
  ASSERT_TRUE(net->fullScreenShown());
  Seconds(0.1);
  EXPECT_NE(presentedThread, main);
  // A default id means the callback never came; without this line the check above would pass in
  // that case too.
  EXPECT_NE(presentedThread, std::thread::id());
}

TEST_F(SandboxAdNetworkTest, AFullScreenAdvertHoldsTheGameStillAndSilentUntilItCloses) {
  auto ad = LoadedRewarded();
  // Taken just before showing, to compare after 60 frames have run behind the advert.
  const double gameTime = eng::Time::time();
  ad->Show();
  EXPECT_TRUE(engine.covered());
  EXPECT_TRUE(eng::AudioListener::pause());
  Seconds(1);
  EXPECT_DOUBLE_EQ(eng::Time::time(), gameTime) << "no game time passes behind the advert";
  std::string error;
  // A rewarded video may be closed at any moment, at the cost of its reward; an interstitial
  // refuses until its button shows.
  ASSERT_TRUE(net->Act("close", error)) << error;
  EXPECT_FALSE(engine.covered());
  EXPECT_FALSE(eng::AudioListener::pause());
  Seconds(0.5);
  EXPECT_GT(eng::Time::time(), gameTime);
  EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Closed"}))
      << "closed before the countdown ran out: no reward";
}

TEST_F(SandboxAdNetworkTest, ARewardedVideoPaysWhenItsCountdownRunsOutThenCloses) {
  auto ad = LoadedRewarded();
  ad->Show();
  // The countdown is 5 seconds: nothing is paid at 4.9, and the reward has come by 5.1.
  Seconds(4.9);
  EXPECT_EQ(events, (std::vector<std::string>{"Opening"}));
  Seconds(0.2);
  EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Rewarded"}));
  EXPECT_TRUE(net->fullScreenShown()) << "it stays until the player closes it";
  ASSERT_TRUE(eng::ui::FindVisibleButton("AdClose"));
  std::string error;
  EXPECT_TRUE(net->Act("close", error));
  EXPECT_EQ(events, (std::vector<std::string>{"Opening", "Rewarded", "Closed"}));
}

TEST_F(SandboxAdNetworkTest, TheRewardFaultsChangeWhatTheVideoSends) {
  struct Case {
    const char* settings;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"reward=normal", {"Opening", "Rewarded", "Closed"}},
      {"reward=never", {"Opening", "Closed"}},
      {"reward=twice", {"Opening", "Rewarded", "Rewarded", "Closed"}},
      {"order=reversed", {"Opening", "Closed", "Rewarded"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string error;
    net->SetConfig(*SandboxAdConfig::Parse(c.settings, error));
    // Made after SetConfig, and it clears the events, so the cases do not run into each other.
    auto ad = LoadedRewarded();
    ad->Show();
    // "watch" plays the video to its end and closes it in one step, which is why "Closed" appears
    // without a separate "close".
    ASSERT_TRUE(net->Act("watch", error)) << error;
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(SandboxAdNetworkTest, AnInterstitialOffersItsCloseButtonAfterTwoSeconds) {
  auto ad = net->CreateInterstitialAd("unit");
  int closed = 0;
  ad->OnClosed = [&] { ++closed; };
  ad->LoadAd({});
  Seconds(1.1);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  EXPECT_FALSE(ad->IsLoaded()) << "a shown advert is used up";
  // Half a second short of the close button; the 0.6 s further down bring the total to 2.1.
  Seconds(1.5);
  std::string error;
  // Act says why it refused, which tells a button not yet shown from no advert at all.
  EXPECT_FALSE(net->Act("close", error));
  EXPECT_EQ(error, "the close button is not shown yet");
  EXPECT_FALSE(eng::ui::FindVisibleButton("AdClose"));
  Seconds(0.6);
  ASSERT_TRUE(eng::ui::FindVisibleButton("AdClose"));
  EXPECT_TRUE(net->Act("close", error));
  EXPECT_EQ(closed, 1);
  // The advert is gone after the first close, so a second one finds nothing to act on.
  EXPECT_FALSE(net->Act("close", error));
  EXPECT_EQ(error, "no advert on screen");
}

TEST_F(SandboxAdNetworkTest, TheBackKeyClosesTheAdvertOnlyOnceItsCloseButtonShows) {
  auto ad = net->CreateInterstitialAd("unit");
  ad->LoadAd({});
  Seconds(1.1);
  ad->Show();
  // Press and release get a frame each, so the key is up again before the next press.
  const auto back = [this] {
    eng::Input::QueueKey(eng::Key::Escape, true);
    engine.Frame(1.0f / 60.0f);
    eng::Input::QueueKey(eng::Key::Escape, false);
    engine.Frame(1.0f / 60.0f);
  };
  // Pressed right after showing: the advert ignores the key and stays.
  back();
  EXPECT_TRUE(net->fullScreenShown()) << "not before two seconds";
  // With the two frames of the first press, this puts the second press past the two seconds.
  Seconds(2);
  back();
  EXPECT_FALSE(net->fullScreenShown());
  EXPECT_FALSE(engine.covered());
}

TEST_F(SandboxAdNetworkTest, AShowFailureLeavesTheGameUncovered) {
  // With a failShow of 1 each show fails, while loading still works, so the failure comes from
  // Show() alone.
  net->SetConfig(SandboxAdConfig{.failShow = 1});
  auto ad = LoadedRewarded();
  ad->Show();
  // No "Opening" and no "Closed" come with a failed show, so a game that waits for "Closed" has to
  // handle this event as well.
  EXPECT_EQ(events, (std::vector<std::string>{"FailedToShow"}));
  EXPECT_FALSE(engine.covered());
}

}  // namespace
