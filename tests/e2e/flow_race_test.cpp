// The race scene's result flows in-process: a lost race opens the fail page, whose CONTINUE
// leads through the try-again countdown into the fail page once, paying the race's coins; skipping
// at the last level does nothing while a skip earlier moves on a level; retry on level 1 replays
// it; next at the last level shows the popup.

#include <filesystem>
#include <fstream>

#include "RaceFixture.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "services/FakeAdNetworkForFlow.h"
#include "services/ads/AdManager.h"
#include "services/ads/QorBridge.h"
#include "ui/UiHandler.h"

namespace {

namespace fs = std::filesystem;
using BaseGame::GameManager;
using BaseGame::UiHandler;

class FlowRace : public RaceFixture {
 protected:
  void TearDown() override {
    AdManager::_instance.Reset();
    AdManager::rewardType = -1;
    QorBridge::ResetState();
    RaceFixture::TearDown();
  }
  // The ad facade as the start scene leaves it, with an ad network that pays every video.
  void AddAds() {
    auto& obj = eng::GameObject::Create("AdManager");
    obj.AddComponent<AdManager>();
    obj.AddComponent<test::FlowAdNetwork>();
  }
  static int Counter() { return eng::Prefs::GetInt(GameEnums::levelsCompleted, 1); }
};

// The fail page's CONTINUE, once it takes taps.
eng::ui::Button* ContinueButton() {
  auto* page = UiHandler::Instance->pages[1].Get();
  auto* obj = page ? page->FindChild("Panel")->FindChild("ContinueBtn") : nullptr;
  return obj ? obj->GetComponent<eng::ui::Button>() : nullptr;
}

TEST_F(FlowRace, ALostRaceCountsDownIntoTheFailPageOnceAndPaysTheRaceCoins) {
  // A flat course whose coins lie on the way; the computer runners are faster.
  const fs::path root = fs::temp_directory_path() / ("pd_flow_" + std::to_string(::getpid()));
  fs::create_directories(root / "levels");
  for (int n : {1, 2})
    std::ofstream(root / "levels" / ("level" + std::to_string(n) + ".json"))
        << R"({"level": )" << n << R"(, "aiCount": 2, "aiSpeeds": [3.2, 3.4], "playerSpeed": 2.2,
              "route": [{"length": 6}, {"length": 6}, {"length": 6}]})";
  race::SetContentDir(root.string());
  // The race is over, so an odd fail cannot continue at once: both open the try-again page.
  for (int earlierFails : {0, 1}) {
    SCOPED_TRACE(earlierFails);
    StartRace(2);
    GameManager::coinsCollected = 0;
    const int before = StoreManager::GetCoins();
    ASSERT_TRUE(RunUntil([] { return PageOpen(1); }, 40)) << "no fail page after the loss";
    EXPECT_FALSE(PageOpen(3));
    EXPECT_FALSE(UiHandler::Instance->startTimer) << "the race's own failure runs no countdown";
    EXPECT_EQ(StoreManager::GetCoins(), before) << "no results on the race's own fail path";
    ASSERT_TRUE(RunUntil([] { return ContinueButton() && ContinueButton()->interactable(); }, 3));
    EXPECT_TRUE(ContinueButton()->gameObject().activeInHierarchy());
    UiHandler::Instance->totalFails = earlierFails;
    GameManager::coinsCollected = 60;  // as if picked up on the way
    ContinueButton()->onClick.Invoke();
    ASSERT_TRUE(RunUntil([] { return PageOpen(3) && !PageOpen(1); }, 2)) << "no try-again page";
    EXPECT_TRUE(UiHandler::Instance->startTimer);
    int failOpenings = 0;
    bool wasOpen = false;
    for (int i = 0; i < 60 * 12; ++i) {
      Frame();
      if (PageOpen(1) && !wasOpen) ++failOpenings;
      wasOpen = PageOpen(1);
    }
    EXPECT_EQ(failOpenings, 1);
    EXPECT_TRUE(PageOpen(1));
    EXPECT_FALSE(PageOpen(3));
    EXPECT_EQ(StoreManager::GetCoins(), before + 60);
    EXPECT_FALSE(ContinueButton()->gameObject().activeSelf()) << "the choice was made";
    EXPECT_FALSE(UiHandler::Instance->skipLevel->activeSelf()) << "only from the third fail";
  }
  fs::remove_all(root);
}

TEST_F(FlowRace, SkipAtTheLastLevelDoesNothingAndEarlierMovesOnALevel) {
  AddAds();
  const int levels = ContentLevelCount();
  StartRace(levels);
  Frame();
  ASSERT_EQ(UiHandler::LevelCount(), levels);
  eng::Ref<GameManager> race = GameManager::Instance;
  UiHandler::Instance->SkipLevel();
  RunUntil([] { return false; }, 3);
  EXPECT_EQ(Counter(), levels);
  EXPECT_FALSE(UiHandler::Instance->lvlSkippedInfo->activeSelf());
  EXPECT_TRUE(race) << "the race scene was not loaded again";

  StartRace(3);
  Frame();
  UiHandler::Instance->SkipLevel();
  EXPECT_EQ(Counter(), 4);
  EXPECT_TRUE(UiHandler::Instance->lvlSkippedInfo->activeSelf());
  ASSERT_TRUE(RunUntil([] { return LevelSelectionHandler::currentLevel == 4; }, 3));
  EXPECT_EQ(GameManager::Instance->PlayedLevel(), 4);
}

TEST_F(FlowRace, RetryOnLevelOneReplaysItAndNextAtTheLastLevelShowsThePopup) {
  StartRace(1);
  Frame();
  eng::Ref<GameManager> first = GameManager::Instance;
  const int retries = BaseGame::UIHandlerBase::totalRetrys;
  UiHandler::Instance->OnlyRetry();
  Frame();
  Frame();
  EXPECT_FALSE(first) << "the race scene was loaded again";
  EXPECT_TRUE(GameManager::Instance);
  EXPECT_EQ(LevelSelectionHandler::currentLevel, 1);
  EXPECT_EQ(Counter(), 1);
  EXPECT_EQ(BaseGame::UIHandlerBase::totalRetrys, retries + 1);

  const int last = ContentLevelCount();
  StartRace(last);
  Frame();
  UiHandler::Instance->OnNextFun();
  Frame();
  EXPECT_TRUE(UiHandler::Instance->comingSoonPopup->activeSelf());
  EXPECT_EQ(Counter(), last);
}

}  // namespace
