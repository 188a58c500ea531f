// Advert flows in-process, driven black-box through the driver as a player would: the game as
// the program sets it up, adverts started by the settings notification, the sandbox network
// loading in half a second. The app-open advert at launch; skip a level, video coins, a chest
// batch, character-page coins and a character unlock, each paid once by a watched video and not
// by a closed one; a network without fill, where every rewarded button only shows the toast.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/Driver.h"
#include "app/EngineSetup.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObjects.h"
#include "engine/input/Input.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "progress/GameEnums.h"
#include "progress/StoreManager.h"
#include "race/ContentPaths.h"
#include "scenes/Scenes.h"
#include "services/ads/AdManager.h"
#include "services/publisher/QorSettings.h"
#include "ui/ChestHandler.h"
#include "ui/UiHandler.h"
#include "ui/UpgradeHandler.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class AdsFlow : public ::testing::Test {
 protected:
  void Begin(const std::string& ads, const std::string& contentDir = PD_CONTENT_DIR) {
    eng::Input::Reset();
    eng::Random::Seed(7);
    eng::Prefs::OpenInMemory();
    eng::Platform::SetScreenSize(1080, 1920);
    race::SetContentDir(contentDir);
    eng::Prefs::SetInt("isFirstSess", 1);  // a later run: the menu stays
    app::RunOptions options;
    options.drive = true;
    options.ads = ads;
    app::InstallPlatformServices(options);
    engine_ = std::make_unique<eng::Engine>();
    app::InstallEngineSystems(*engine_, options);
    scenes::RegisterAll(*engine_);
    engine_->LoadSceneNow(engine_->SceneNameAt(0));
    // The settings component's notification, as after a fetch that allows adverts.
    QorSettings::basicSettings.adsVisibility = 1;
    QorSettings::GameSettingsFetchNotifies.Invoke("Success");
    driver_ = std::make_unique<app::Driver>(
        *engine_, [this] { app::RunFrame(*engine_, app::RunOptions::kFixedFrame); });
  }
  void TearDown() override {
    driver_.reset();
    engine_.reset();
    race::SetContentDir("");
    if (!levels_.empty()) fs::remove_all(levels_);
    eng::Platform::Uninstall();
    eng::Prefs::Close();
  }

  Json Send(const Json& cmd) { return driver_->Handle(cmd.dump()); }
  Json State() { return Send({{"cmd", "state"}}); }
  void Step(double seconds) { Send({{"cmd", "step"}, {"seconds", seconds}}); }
  Json Ad(const std::string& action) { return Send({{"cmd", "ad"}, {"action", action}}); }
  Json Click(const std::string& label) { return Send({{"cmd", "click"}, {"label", label}}); }
  Json ClickName(const std::string& name) { return Send({{"cmd", "click"}, {"name", name}}); }
  /// Steps a tenth of a second at a time until `done` holds, at most `seconds`.
  bool StepUntil(const std::function<bool(const Json&)>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done(State())) return true;
      Step(0.1);
    }
    return done(State());
  }
  static Json OnScreen(const Json& s) { return s["ads"]["network"]["onScreen"]; }
  static bool Shows(const Json& s, const std::string& format) {
    return OnScreen(s).is_object() && OnScreen(s)["format"] == format;
  }
  static bool HasButton(const Json& s, const std::string& label) {
    for (const Json& b : s["buttons"])
      if (b["label"] == label || b["name"] == label) return true;
    return false;
  }
  static auto Button(const std::string& label) {
    return [label](const Json& s) { return HasButton(s, label); };
  }
  static bool RewardedReady(const Json& s) {
    return s["ads"]["controller"]["formats"]["rewarded"]["state"] == "loaded";
  }
  /// Through the launch and its app-open advert into the menu, then the race at `level`.
  void ToRace(int level) {
    ASSERT_TRUE(StepUntil([](const Json& s) { return Shows(s, "appOpen"); }, 6));
    Ad("close");
    ASSERT_TRUE(StepUntil([](const Json& s) { return s["scene"]["name"] == "Menu"; }, 4));
    eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
    Send({{"cmd", "load"}, {"scene", "Game"}});
    ASSERT_TRUE(StepUntil(RewardedReady, 3));
  }
  /// Completes the race at once (the F key) and waits for the level-complete page's offer.
  void WinRace() {
    Step(5);  // the countdown
    Send({{"cmd", "key"}, {"name", "F"}});
    ASSERT_TRUE(StepUntil(Button("+1000"), 15));
    Step(4);  // the race's coins are counted and paid
  }
  /// Watches the rewarded video on screen to its end.
  void Watch() {
    ASSERT_TRUE(Shows(State(), "rewarded")) << "no rewarded video on screen";
    const Json reply = Ad("watch");
    ASSERT_EQ(reply["ok"], true) << reply.dump();
  }

  /// A folder of `count` flat levels whose computer runners outrun a user who never taps.
  std::string LosingLevels(int count) {
    levels_ = fs::temp_directory_path() / ("pd_ads_flow_" + std::to_string(::getpid()));
    fs::create_directories(levels_ / "levels");
    for (int n = 1; n <= count; ++n)
      std::ofstream(levels_ / "levels" / ("level" + std::to_string(n) + ".json"))
          << R"({"level": )" << n << R"(, "aiCount": 2, "aiSpeeds": [3.2, 3.4],
                "playerSpeed": 2.2, "route": [{"length": 6}, {"length": 6}, {"length": 6}]})";
    return levels_.string();
  }

  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<app::Driver> driver_;
  fs::path levels_;
};

TEST_F(AdsFlow, TheLaunchAdvertHoldsTheStartSequenceUntilItIsClosed) {
  Begin("latency=0.5");
  ASSERT_TRUE(StepUntil([](const Json& s) { return Shows(s, "appOpen"); }, 6));
  const double shownAt = State()["time"];
  EXPECT_NEAR(shownAt, 3.53, 0.1);
  Step(3);
  Json s = State();
  EXPECT_EQ(s["scene"]["name"], "Start") << "the start sequence waits behind the advert";
  EXPECT_DOUBLE_EQ(s["time"].get<double>(), shownAt) << "no game time passes";
  EXPECT_TRUE(s["ads"]["controller"]["formats"]["appOpen"]["showing"]);
  ASSERT_EQ(ClickName("AdContinue")["ok"], true);
  ASSERT_TRUE(StepUntil([](const Json& j) { return j["scene"]["name"] == "Menu"; }, 2));
  EXPECT_NEAR(State()["time"].get<double>(), shownAt + 1.0, 0.15);
  EXPECT_FALSE(State()["ads"]["controller"]["formats"]["appOpen"]["object"]);
  // Back from the background: no app-open advert is left to show.
  Send({{"cmd", "pause"}, {"value", true}});
  Send({{"cmd", "pause"}, {"value", false}});
  EXPECT_TRUE(OnScreen(State()).is_null());
}

TEST_F(AdsFlow, SkipLevelPaysOnlyForAWatchedVideo) {
  Begin("latency=0.5", LosingLevels(4));
  ToRace(3);
  // The third failure's results offer SKIP LEVEL: lose, continue, let the countdown run out.
  ASSERT_TRUE(StepUntil(Button("CONTINUE"), 40)) << "no fail page";
  BaseGame::UiHandler::Instance->totalFails = 3;
  Step(1);
  Click("CONTINUE");
  ASSERT_TRUE(StepUntil(Button("SKIP LEVEL"), 15));
  const int counter = eng::Prefs::GetInt(GameEnums::levelsCompleted, 0);

  Click("SKIP LEVEL");
  ASSERT_TRUE(Shows(State(), "rewarded"));
  Step(2);
  Ad("close");  // before the countdown ran out
  Step(1);
  EXPECT_EQ(eng::Prefs::GetInt(GameEnums::levelsCompleted, 0), counter) << "a closed video pays";
  ASSERT_TRUE(StepUntil(RewardedReady, 2)) << "the next video loads";

  Click("SKIP LEVEL");
  Watch();
  ASSERT_TRUE(StepUntil([](const Json& s) { return s["race"]["level"] == 4; }, 3));
  EXPECT_EQ(eng::Prefs::GetInt(GameEnums::levelsCompleted, 0), counter + 1);
}

TEST_F(AdsFlow, VideoCoinsAndAChestBatchArePaidOnceEvenWhenTheNetworkRepeatsItself) {
  Begin("latency=0.5,reward=twice");
  eng::Prefs::SetInt(GameEnums::keysCollected, 3);
  ToRace(2);
  WinRace();
  const int before = StoreManager::GetCoins();
  Click("+1000");
  Watch();
  Step(3);  // paid two seconds after the reward
  EXPECT_EQ(StoreManager::GetCoins(), before + 1000);
  EXPECT_EQ(State()["ads"]["network"]["rewardsSent"], 2) << "the network did send it twice";

  ASSERT_EQ(Click("CHEST")["ok"], true);
  for (const char* chest : {"Chest1", "Chest5", "Chest9"}) {
    ASSERT_TRUE(StepUntil(Button(chest), 3)) << chest;
    ClickName(chest);
    Step(1.5);
  }
  ASSERT_TRUE(StepUntil(Button("3 MORE KEYS"), 3));
  auto* chests = eng::FindObjectOfType<ChestHandler>();
  ASSERT_NE(chests, nullptr);
  ASSERT_TRUE(StepUntil(RewardedReady, 2));
  Click("3 MORE KEYS");
  Watch();
  Step(1);
  EXPECT_EQ(chests->views, 1) << "one new batch";
  EXPECT_EQ(chests->chestsOpen, 0);
  EXPECT_TRUE(StepUntil(Button("Chest1"), 2)) << "the chests take taps again";
}

TEST_F(AdsFlow, CharacterCoinsAndAnUnlockOnTheCharacterPage) {
  Begin("latency=0.5,order=reversed");
  ToRace(2);
  // The character button waits for the start of the race.
  ASSERT_TRUE(StepUntil([](const Json& s) { return s["race"]["gameActive"] == true; }, 8));
  ASSERT_EQ(ClickName("FishBtn")["ok"], true);
  ASSERT_TRUE(StepUntil(Button("VideoBtn"), 3)) << "no character page";
  ASSERT_NE(eng::FindObjectOfType<UpgradeHandler>(), nullptr);
  // Character-page coins: no button asks for them, the facade's dispatch does.
  const int before = StoreManager::GetCoins();
  AdManager::rewardType = 3;
  AdManager::Instance()->ShowRewarded();
  Watch();
  Step(3);
  EXPECT_EQ(StoreManager::GetCoins(), before + 1000) << "a reward after the close pays too";

  ASSERT_TRUE(StepUntil(RewardedReady, 2));
  const std::string flagsBefore = State()["prefs"]["vehicleBought"]["value"];
  ClickName("VideoBtn");
  Watch();
  Step(3);
  EXPECT_EQ(StoreManager::GetCoins(), before + 1000) << "an unlock by video costs nothing";
  const std::string flags = State()["prefs"]["vehicleBought"]["value"];
  EXPECT_NE(flags, flagsBefore) << "a character was unlocked";
}

TEST_F(AdsFlow, WithoutFillEveryRewardedButtonOnlyTellsThePlayer) {
  Begin("fill=0,latency=0.2");
  eng::Prefs::SetInt(GameEnums::keysCollected, 0);
  ASSERT_TRUE(StepUntil([](const Json& s) { return s["scene"]["name"] == "Menu"; }, 6));
  eng::Prefs::SetInt(GameEnums::levelsCompleted, 2);
  Send({{"cmd", "load"}, {"scene", "Game"}});
  WinRace();
  const int coins = StoreManager::GetCoins();
  const int counter = eng::Prefs::GetInt(GameEnums::levelsCompleted, 0);
  // The service overlay shows the toasts: each new one replaces the text on screen.
  const auto publisher = [this] { return State().value("publisher", Json::object()); };
  const auto toast = [&] { return publisher().value("toast", std::string("(no overlay)")); };
  const auto shown = [&] { return publisher().value("toastsShown", -100); };
  const int before = shown();
  Click("+1000");
  Json s = State();
  EXPECT_TRUE(OnScreen(s).is_null());
  EXPECT_EQ(toast(), "Rewarded ad is not ready yet.");
  for (int type : {0, 2, 3, 4}) {
    AdManager::rewardType = type;
    AdManager::Instance()->ShowRewarded();
  }
  EXPECT_EQ(shown(), before + 5);
  Step(4);
  EXPECT_EQ(toast(), "");
  EXPECT_EQ(StoreManager::GetCoins(), coins);
  EXPECT_EQ(eng::Prefs::GetInt(GameEnums::levelsCompleted, 0), counter);
  EXPECT_EQ(State()["ads"]["network"]["shown"], 0);
}

}  // namespace
