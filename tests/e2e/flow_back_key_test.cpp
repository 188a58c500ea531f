// The race scene as a player uses it in-process: the back key on each kind of page, the app
// leaving the screen mid-race, double taps on the result pages, the fail page's time, the retry
// button's label, the ways on after the last level, and the menu's and level map's back key.

#include <functional>
#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessPlatform.h"
#include "progress/LevelSelectionHandler.h"
#include "race/Timer.h"
#include "ui/RatePopHandler.h"
#include "ui/Settings.h"
#include "ui/UiHandler.h"

namespace {

using BaseGame::GameManager;
using BaseGame::UiHandler;

// Plays stretches of the race, menu and level map in-process: a test loads a scene, queues keys,
// taps or focus changes, steps frames, then reads the open pages, the stored counter and the
// static race state. Queued input takes effect when a frame runs, so the order is queue, step,
// check. Pages slide in and out over time, which is why many checks wait a second or so first,
// while others act during the slide on purpose.
class FlowBackKey : public RaceFixture {
 public:  // the case tables call these
  // The completion count and the rate popup's state are static and outlive a scene, so they are
  // cleared here or the next test would start with them.
  void TearDown() override {
    GameManager::completesCount = 0;
    RatePopHandler::ResetState();
    RaceFixture::TearDown();
  }

  // Down and up get a frame each, so a following call counts as a new press and not as a key still
  // held.
  void Back() {
    eng::Input::QueueKey(eng::Key::Escape, true);
    Frame();
    eng::Input::QueueKey(eng::Key::Escape, false);
    Frame();
  }
  using RaceFixture::TapButton;
  void Seconds(float s) {
    RunUntil([] { return false; }, s);
  }
  /// Starts the race at `level` and runs it until it is live.
  void LiveRace(int level) {
    StartRace(level);
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && !GameManager::isPause; }, 8));
  }
  // Among the indices, 1 is the fail page, 3 the character page, 4 the pause page and 6 the store.
  static std::vector<int> OpenPages() {
    std::vector<int> open;
    for (int i = 0; i < 7; ++i)
      if (PageOpen(i)) open.push_back(i);
    return open;
  }
  // An object that cannot be found counts as closed, and so does one whose parent is inactive.
  static bool Open(const char* name) {
    auto* obj = eng::GameObject::Find(name);
    return obj && obj->activeInHierarchy();
  }
  static int Counter() { return eng::Prefs::GetInt(GameEnums::levelsCompleted, 1); }
  // Empty entries are skipped, so two results can be paired by index only while the same runners
  // exist.
  static std::vector<glm::vec3> RunnerPlaces() {
    std::vector<glm::vec3> at;
    for (auto& p : GameManager::Instance->allPlayers)
      if (p) at.push_back(p->transform().position());
    return at;
  }
};

TEST_F(FlowBackKey, EveryKindOfRacePageAnswersTheBackKey) {
  // One row of the table: setUp brings a live race to the page in question, and afterBack is asked
  // once the key was pressed and slides have ended.
  struct Case {
    const char* what;
    std::function<void(FlowBackKey&)> setUp;
    std::function<bool()> afterBack;
  };
  const std::vector<Case> cases = {
      {"running race: the pause page", [](FlowBackKey&) {},
       [] { return PageOpen(4) && GameManager::isPause && !PageOpen(0); }},
      {"pause page: resume",
       [](FlowBackKey& t) {
         UiHandler::Instance->PauseGame();
         // The page has to settle first, because a back press during a slide is held until the
         // slide is over.
         t.Seconds(1.5f);
       },
       [] { return PageOpen(0) && !GameManager::isPause; }},
      {"settings over the pause page: closes, the pause page stays",
       [](FlowBackKey& t) {
         ASSERT_TRUE(t.TapButton("SettingsBtn"));  // the HUD's gear
         t.Seconds(1.5f);
         ASSERT_TRUE(Open("SettingsPopup"));
       },
       [] { return !Open("SettingsPopup") && PageOpen(4) && GameManager::isPause; }},
      {"store: back to the page it came from",
       [](FlowBackKey& t) {
         UiHandler::Instance->PauseGame();
         t.Seconds(1.5f);
         // The 4 names the page to return to, so back must close the store and show the pause
         // page.
         UiHandler::Instance->OpenStore(4);
         t.Seconds(1.5f);
       },
       [] { return PageOpen(4) && !PageOpen(6); }},
      {"coming-soon popup: closes",
       [](FlowBackKey&) { UiHandler::Instance->comingSoonPopup->SetActive(true); },
       [] { return !UiHandler::Instance->comingSoonPopup->activeSelf() && PageOpen(0); }},
      {"rate popup: closes without an answer",
       [](FlowBackKey&) { RatePopHandler::instance->Open(); },
       [] { return !Open("RatePopup") && !RatePopHandler::IsRated(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new race, so a page or pause left by one row cannot decide the next.
    LiveRace(3);
    c.setUp(*this);
    Back();
    Seconds(1.5f);  // let a page that closes slide out
    EXPECT_TRUE(c.afterBack()) << "open pages: " << OpenPages().size();
  }
}

TEST_F(FlowBackKey, TheKeyIsInertInTheCountdownsLastStepAndWaitsWhileAPageSlides) {
  StartRace(3);
  Seconds(1.5f);  // "3" shows: a pause still holds the start
  ASSERT_TRUE(TapButton("FishBtn"));
  EXPECT_FALSE(PageOpen(3)) << "the character page waits for the start";
  Back();
  EXPECT_TRUE(PageOpen(4));
  // Gives the countdown time to run on behind the page, which it would do if the pause did not
  // hold it.
  Seconds(6);
  EXPECT_FALSE(GameManager::gameActive) << "the countdown held behind the pause page";
  Back();
  EXPECT_TRUE(PageOpen(0));
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance->countdownFinal; }, 4));
  Back();
  EXPECT_FALSE(PageOpen(4)) << "too late to pause the start";
  ASSERT_TRUE(RunUntil([] { return GameManager::gameActive && !GameManager::isPause; }, 3));

  Back();
  ASSERT_TRUE(PageOpen(4));
  Back();  // the pause page is still sliding in: the press waits for it to settle
  Back();  // and a second one meanwhile counts once
  EXPECT_TRUE(PageOpen(4));
  EXPECT_TRUE(GameManager::isPause);
  ASSERT_TRUE(RunUntil([] { return !GameManager::isPause; }, 3)) << "the held press resumed";
  // Two seconds are enough for a second press that was wrongly kept to show up as a new pause.
  Seconds(2);
  EXPECT_FALSE(PageOpen(4));
  EXPECT_FALSE(GameManager::isPause) << "the second press did not pause again";
}

TEST_F(FlowBackKey, APauseDuringTheTutorialsFreezeShowsAWorkingPausePageAndKeepsTheFreeze) {
  LiveRace(3);
  eng::Time::SetTimeScale(0);  // as the tutorial freezes the race before a jump
  Back();
  // At a time scale of 0 the page can slide in only on unscaled time; a slide on scaled time would
  // never finish.
  Seconds(1.5f);
  ASSERT_TRUE(PageOpen(4));
  EXPECT_TRUE(eng::ui::FindVisibleButton("RESUME").has_value()) << "the page settled";
  ASSERT_TRUE(TapButton("RESUME"));
  EXPECT_TRUE(GameManager::isPause) << "the race stays held while the pause page slides away";
  Seconds(1);
  EXPECT_FALSE(PageOpen(4));
  EXPECT_FALSE(GameManager::isPause);
  EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the freeze waits for its tap again";
}

TEST_F(FlowBackKey, APauseWhileThePausePageSlidesOutOrDuringTheHudRecheckKeepsThePausePage) {
  LiveRace(3);
  Back();
  Seconds(1.5f);
  Back();  // resume: the pause page slides out...
  Frame();
  engine_->QueueFocus(false);  // ...and the app leaves the screen meanwhile
  Frame();
  // Outlasts the slide, so the end of the earlier close has had its chance to hide the page that
  // was opened again.
  Seconds(2);
  EXPECT_TRUE(PageOpen(4)) << "the pause page came back after its own close";
  EXPECT_TRUE(GameManager::isPause);
  engine_->QueueFocus(true);
  ASSERT_TRUE(TapButton("RESUME"));

  // Back from the character page starts the HUD re-check; a pause meanwhile stays up.
  Seconds(1);
  UiHandler::Instance->ShowFishSelection();
  Seconds(1);
  UiHandler::Instance->CloseFishSelection();
  Seconds(0.5f);
  Back();
  // Lets the re-check finish while the pause stands; page 0 open afterwards would mean it had put
  // the HUD back over the pause page.
  Seconds(4);
  EXPECT_TRUE(PageOpen(4));
  EXPECT_FALSE(PageOpen(0));
  EXPECT_TRUE(GameManager::isPause);
}

TEST_F(FlowBackKey, LeavingTheScreenMidRacePausesItAndItGoesOnFromTheSamePlaces) {
  LiveRace(3);
  Seconds(1);
  SoundManager* sound = SoundManager::obj.Get();
  ASSERT_TRUE(sound && !sound->MUSICSOURCE.empty());
  // Recorded, not assumed, so the check after the return holds whether or not music was playing
  // before.
  const bool musicWasPlaying = sound->MUSICSOURCE[0]->isPlaying();
  const float raceTime = BaseGame::Timer::timeSpend;

  engine_->QueueFocus(false);
  Frame();
  EXPECT_TRUE(GameManager::isPause);
  // Taken one frame after the focus was lost, when the pause already holds, so these places must
  // not change while away.
  const std::vector<glm::vec3> before = RunnerPlaces();
  Seconds(3);
  EXPECT_TRUE(PageOpen(4));
  EXPECT_FALSE(sound->MUSICSOURCE[0]->isPlaying()) << "music holds while away";
  EXPECT_NEAR(BaseGame::Timer::timeSpend, raceTime, 0.05f) << "no race time while away";
  const std::vector<glm::vec3> away = RunnerPlaces();
  // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
  ASSERT_EQ(away.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_LT(glm::distance(away[i], before[i]), 0.05f) << "runner " << i << " moved unseen";

  engine_->QueueFocus(true);
  Seconds(1);
  EXPECT_TRUE(PageOpen(4)) << "coming back shows the pause page, not a running race";
  EXPECT_TRUE(GameManager::isPause);
  EXPECT_EQ(sound->MUSICSOURCE[0]->isPlaying(), musicWasPlaying);

  ASSERT_TRUE(TapButton("RESUME"));
  EXPECT_FALSE(GameManager::isPause);
  const glm::vec3 resumedAt = User().transform().position();
  // Index 0 relies on the player's runner being the first one in allPlayers.
  EXPECT_LT(glm::distance(resumedAt, before[0]), 0.05f) << "resumed from the same place";
  Seconds(1);
  EXPECT_GT(glm::distance(User().transform().position(), resumedAt), 0.5f) << "and runs on";
}

TEST_F(FlowBackKey, ADoubleTapOnNextOrRetryMovesOnOneLevel) {
  LiveRace(4);
  GameManager::Instance->LevelComplete();
  ASSERT_TRUE(RunUntil([] { return eng::ui::FindVisibleButton("NEXT").has_value(); }, 15));
  // The button is looked up once and its place kept: the second tap has to land on the same spot
  // even if the button has gone by then.
  auto next = eng::ui::FindVisibleButton("NEXT");
  eng::Input::QueueTap(next->rect.center());
  Frame();
  Frame();
  eng::Input::QueueTap(next->rect.center());  // the second tap of a double tap
  Frame();
  Frame();
  ASSERT_TRUE(RunUntil([] { return PageOpen(3); }, 2));
  // One move from level 4 gives 5; a second tap that counted would give 6.
  EXPECT_EQ(Counter(), 5);

  // Back from the character page returns to the results; NEXT there moves on no further.
  Seconds(1);
  Back();
  ASSERT_TRUE(RunUntil([] { return eng::ui::FindVisibleButton("NEXT").has_value(); }, 3));
  ASSERT_TRUE(TapButton("NEXT"));
  ASSERT_TRUE(RunUntil([] { return PageOpen(3); }, 2));
  // This result has already moved the counter on, so NEXT pressed again only leads to the
  // character page.
  EXPECT_EQ(Counter(), 5);

  // A lost race from level 2 on: the button says what it does, and a double tap moves once.
  LiveRace(3);
  GameManager::Instance->LevelFail();
  ASSERT_TRUE(RunUntil([] { return eng::ui::FindVisibleButton("RetryBtn").has_value(); }, 8));
  EXPECT_EQ(eng::ui::FindVisibleButton("RetryBtn")->label, "NEXT LEVEL");
  auto retry = eng::ui::FindVisibleButton("RetryBtn");
  for (int i = 0; i < 2; ++i) {
    eng::Input::QueueTap(retry->rect.center());
    Frame();
    Frame();
  }
  ASSERT_TRUE(RunUntil([] { return PageOpen(3); }, 2));
  EXPECT_EQ(Counter(), 4);
}

TEST_F(FlowBackKey, RetryReplaysLevelOneAndTheLastLevelAndSaysSo) {
  // Taken from the content, so the test still means the last level when levels are added.
  const int last = ContentLevelCount();
  for (int level : {1, last}) {
    SCOPED_TRACE(level);
    LiveRace(level);
    // Turns false when the old race is destroyed, which tells a real reload from the same race
    // going on.
    eng::Ref<GameManager> race = GameManager::Instance;
    GameManager::Instance->LevelFail();
    ASSERT_TRUE(RunUntil([] { return eng::ui::FindVisibleButton("RetryBtn").has_value(); }, 8));
    EXPECT_EQ(eng::ui::FindVisibleButton("RetryBtn")->label, "RETRY");
    ASSERT_TRUE(TapButton("RetryBtn"));
    Frame();
    EXPECT_FALSE(race) << "the race was loaded again";
    EXPECT_EQ(Counter(), level);
    EXPECT_EQ(GameManager::Instance->PlayedLevel(), level);
    EXPECT_FALSE(UiHandler::Instance->comingSoonPopup->activeSelf());
  }
}

TEST_F(FlowBackKey, TheFailPagesTimeIsTheRaceTimeAndALostRaceBuzzesOnlyWithVibrationOn) {
  for (bool vibration : {true, false}) {
    SCOPED_TRACE(vibration);
    // Cleared in each round, so the count below covers this one race.
    platform::HeadlessPlatform::Current()->ClearCalls();
    eng::Prefs::SetInt(Settings::kVibrationKey, vibration ? 1 : 0);
    LiveRace(3);
    Seconds(3);
    GameManager::Instance->LevelFail();
    // Read at the moment of losing; the try-again countdown and the count-ups that follow must not
    // add to it.
    const int raceSeconds = BaseGame::Timer::TimeSpent();
    EXPECT_EQ(platform::HeadlessPlatform::Current()->CallsNamed("vibrate").size(),
              vibration ? 1u : 0u);
    // The fail page, then the try-again countdown runs out into the fail page with the results.
    ASSERT_TRUE(RunUntil([] { return PageOpen(1); }, 5));
    UiHandler::Instance->ShowFail("");
    // The fail page has to be seen closed here, or the next wait would be met at once by the page
    // that is still open.
    ASSERT_TRUE(RunUntil([] { return PageOpen(3) && !PageOpen(1); }, 2));
    ASSERT_TRUE(RunUntil([] { return PageOpen(1); }, 10));
    Seconds(3);  // the count-ups
    EXPECT_EQ(BaseGame::Timer::TimeSpent(), raceSeconds);
    // A race lost after 3 whole seconds, for example, reads "3 Sec".
    EXPECT_EQ(UiHandler::Instance->textfields[6]->text(), std::to_string(raceSeconds) + " Sec");
  }
}

TEST_F(FlowBackKey, AfterTheLastLevelTheMenuIsReachableAndLevelOneAsksFirst) {
  const int last = ContentLevelCount();
  LiveRace(last);
  // Called straight from the running race: the last level has none after it, so the popup opens
  // and the counter stays.
  UiHandler::Instance->OnNextFun();
  Seconds(1);
  ASSERT_TRUE(UiHandler::Instance->comingSoonPopup->activeSelf());
  ASSERT_TRUE(TapButton("LEVEL 1"));
  Seconds(1);
  ASSERT_TRUE(Open("StartOverPopup"));
  ASSERT_TRUE(TapButton("NO"));
  Seconds(1);
  EXPECT_FALSE(Open("StartOverPopup"));
  EXPECT_EQ(Counter(), last) << "nothing reset without a yes";
  ASSERT_TRUE(TapButton("LEVEL 1"));
  Seconds(1);
  ASSERT_TRUE(TapButton("YES"));
  Frame();
  EXPECT_EQ(Counter(), 1);

  // YES has put the counter back to 1, so the way to the menu needs the last level started again.
  LiveRace(last);
  UiHandler::Instance->OnNextFun();
  Seconds(1);
  ASSERT_TRUE(TapButton("MENU"));
  Frame();
  ASSERT_EQ(engine_->activeScene()->name(), "Menu");
}

TEST_F(FlowBackKey, TheThirdCompletionOfARunOffersTheRatePopupOnceUnlessRated) {
  for (bool rated : {false, true}) {
    SCOPED_TRACE(rated);
    eng::Prefs::SetString(RatePopHandler::kIsRatedKey, rated ? "true" : "false");
    // Set in each round, so the one win below is the third: 2 + 1 = 3.
    GameManager::completesCount = 2;
    LiveRace(3);
    GameManager::Instance->LevelComplete();
    ASSERT_TRUE(RunUntil([] { return PageOpen(2); }, 10));
    // Long enough for the popup to appear, and in the rated round to show that it stays away.
    Seconds(9);
    EXPECT_EQ(Open("RatePopup"), !rated);
  }
}

TEST_F(FlowBackKey, TheMenuAsksBeforeQuittingAndTheLevelMapGoesBackToTheMenu) {
  eng::Prefs::SetInt("isFirstSess", 1);
  eng::Prefs::SetInt(GameEnums::levelsCompleted, 42);  // beyond the levels there are
  engine_->LoadSceneNow("Menu");
  Seconds(2);
  auto* level = eng::GameObject::Find("MainPage")->FindPath("LevelPill/Level");
  ASSERT_NE(level, nullptr);
  // The label is capped at the number of levels: with 20 of them, a stored 42 would still read
  // LEVEL 20.
  EXPECT_EQ(level->GetComponent<eng::ui::Text>()->text(),
            "LEVEL " + std::to_string(ContentLevelCount()))
      << "the last level is played";
  Back();
  Seconds(1);
  ASSERT_TRUE(Open("QuitPopup"));
  // Back on the open question closes it and counts as a no, so it has to be opened once more
  // before YES.
  Back();
  Seconds(1);
  EXPECT_FALSE(Open("QuitPopup"));
  EXPECT_FALSE(engine_->quitRequested());
  Back();
  Seconds(1);
  ASSERT_TRUE(TapButton("YES"));
  // YES only raises a request; the engine still runs here, so the level map can be loaded next.
  EXPECT_TRUE(engine_->quitRequested());

  engine_->LoadSceneNow("SetLevel");
  Seconds(1);
  Back();
  Frame();
  EXPECT_EQ(engine_->activeScene()->name(), "Menu");
}

}  // namespace
