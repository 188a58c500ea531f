// The page controller: closing, waiting and opening, overtaking requests, the music of each page
// inside and outside the race scene, the continue countdown, the HUD rows, and a page flow driven
// by taps on the pages' buttons.

#include <gtest/gtest.h>

#include "engine/data/DebugState.h"
#include "engine/ui/Button.h"
#include "progress/LogCapture.h"
#include "race/Level.h"
#include "ui/PageAds.h"
#include "ui/PageFixture.h"

using BaseGame::GameManager;

namespace {
class PageControllerTest : public test::PageFixture {};

// Stands in for the advert service: it counts the interstitials asked for and lets a test change
// the setting string. It is also a component because it is attached to a scene object, and the
// facade then points at it.
class FakeAds : public eng::ComponentT<FakeAds>, public PageAds {
 public:
  std::string setting = "1";
  int shown = 0;
  std::string Adsinpagesnum() const override { return setting; }
  void ShowInterstitial() override { ++shown; }
  void ShowRewardedFor(int) override {}
};
}  // namespace

TEST_F(PageControllerTest, TheStartPageOpensAFrameLaterAndIsInTheStateDump) {
  // The index is class-wide and is read while the scene starts, so it has to be set before Load.
  UI::StartPageIndex = 4;
  Load("Game");
  EXPECT_TRUE(OpenPages().empty());
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{4});
  EXPECT_EQ(UI::Instance.Get(), ui);
  EXPECT_EQ(eng::DebugState::SectionValue("pages"),
            nlohmann::json::parse(R"([{"index":4,"name":"Pause"}])"));
}

TEST_F(PageControllerTest, ADelayedRequestIsOvertakenByALaterShorterOneAndBothEndOpen) {
  Load("Game");
  Frames(2);
  // The second argument is the delay in seconds before the page opens.
  ui->ShowPage(1, 3);  // the race's failure: HUD closes at once, fail page in 3 s
  EXPECT_TRUE(OpenPages().empty());
  Seconds(1);
  EXPECT_TRUE(OpenPages().empty());  // no page for the whole delay
  ui->PauseGame();
  EXPECT_TRUE(GameManager::isPause);
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{4});
  // By now more than 3 s have passed since the first request, so its page opens as well. The pause
  // page stays open beside it and remains the current page, because the late opening does not
  // change the indices.
  Seconds(2.1f);
  EXPECT_EQ(OpenPages(), (std::vector<int>{1, 4}));
  EXPECT_EQ(ui->currentPageIndex, 4);
  EXPECT_EQ(ui->lastPageIndex, 0);
}

TEST_F(PageControllerTest, RequestingTheOpenPageReplaysItAndATweenedPageEndsClosed) {
  Load("Game");
  Frames(2);
  ui->ShowPage(0);
  Frames(2);
  // The HUD page closes without a tween, so it is already off when the wait ends and counts a
  // second opening.
  EXPECT_EQ(counters[0]->opened, 2);  // switched off and on again
  EXPECT_EQ(OpenPages(), std::vector<int>{0});

  ui->ShowPage(2);
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{2});
  // When the one-frame wait ends the page is still active, so opening it changes nothing and the
  // counter stays at 1. The out-tween then finishes and switches the page off, which leaves no
  // page open.
  ui->ShowPage(2);  // its out-tween (0.6 s) outlasts the one-frame wait
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{2});
  Seconds(0.7f);
  EXPECT_TRUE(OpenPages().empty());
  EXPECT_EQ(counters[2]->opened, 1);
}

TEST_F(PageControllerTest, PageMusicDiffersBetweenTheRaceSceneAndOthers) {
  Load("Game");
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track0");
  EXPECT_TRUE(musicSource->loop());
  ui->ShowPage(1);
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track1");
  EXPECT_FALSE(musicSource->loop());  // the fail page plays once in the race
  ui->ShowPage(2);
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track2");
  // In the race scene page 3 stops the music instead of changing the track.
  ui->ShowPage(3);
  Frames(2);
  EXPECT_FALSE(musicSource->isPlaying());
}

TEST_F(PageControllerTest, OutsideTheRaceTheFailPageLoopsAndThePausePagePlaysTrackOne) {
  Load("Menu");
  Frames(2);
  ui->ShowPage(1);
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track1");
  EXPECT_TRUE(musicSource->loop());
  ui->ShowPage(0);
  Frames(2);
  ui->ShowPage(4);
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track1");
  // Pages 1 and 4 use the same clip here, so the loop flag is what tells them apart.
  EXPECT_FALSE(musicSource->loop());
  ui->ShowPage(2);  // outside the race: unchanged
  Frames(2);
  EXPECT_EQ(musicSource->clip().name(), "track1");
}

TEST_F(PageControllerTest, TheBonusPageAsksTheAdFacadeForAnInterstitialEvenWithoutAPageObject) {
  Load("Game");
  Frames(2);
  auto& ads = eng::GameObject::Create("AdManager").AddComponent<FakeAds>();
  ui->ShowPage(5);
  EXPECT_EQ(ads.shown, 0);  // no facade set: nothing asked
  PageAds::facade = &ads;
  // With the page object gone the request still counts one interstitial, so asking for the advert
  // does not depend on the page being there.
  ui->pages[5].Reset();
  ui->ShowPage(5);
  EXPECT_EQ(ads.shown, 1);  // before anything opens
  // The setting "0" turns the request off, so the count stays at 1.
  ads.setting = "0";
  ui->ShowPage(5);
  EXPECT_EQ(ads.shown, 1);
  // The facade is class-wide and points at an object of this test's scene, so it is cleared before
  // that object goes away.
  PageAds::facade.Reset();
}

// A half goes to the even neighbour, so 4.5 and 3.5 both show 4, and 0.5 shows 0. Values outside
// the range are held at its ends: -2 shows 0 and 12 shows 10.
TEST_F(PageControllerTest, CountdownTextRoundsHalvesToEvenWithinZeroToTen) {
  const std::pair<float, const char*> cases[] = {
      {4.5f, "4"}, {3.5f, "4"}, {4.6f, "5"}, {0.5f, "0"}, {-2.0f, "0"}, {12.0f, "10"}, {5, "5"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(UI::CountdownText(seconds), text) << seconds;
}

TEST_F(PageControllerTest, TheCountdownOpensTheFailPageOnceAndKeepsContinueBlocked) {
  Load("Game");
  ui->continueBtn = &PageBuilder::AddButton(*ui->pages[3], "Continue", "CONTINUE", {0, 0});
  ui->timerTxt = &PageBuilder::AddText(*ui->pages[3], "Timer", "", {0, 300});
  ui->failtimer = &PageBuilder::AddImage(*ui->pages[3], "Ring", nullptr, {0, 300}, {200, 200});
  Frames(2);
  ui->ShowPage(3);
  ui->startTimer = true;
  // Created before the countdown runs, so that it catches the log line of the fail page's routine
  // and can show that it started once.
  test::LogCapture log;
  // The countdown runs from 5 s, so after 4 s the text reads 1 and the ring is at 1/5 = 0.2.
  Seconds(4.0f);
  EXPECT_EQ(ui->timerTxt->text(), "1");
  EXPECT_NEAR(ui->failtimer->fillAmount(), 0.2f, 0.01f);
  EXPECT_TRUE(ui->continueBtn->interactable());
  // At 5.1 s the countdown has run out: continue is blocked at once, while the fail page has not
  // opened yet. It opens within the next 2 s.
  Seconds(1.1f);
  EXPECT_EQ(ui->timerTxt->text(), "0");
  EXPECT_FALSE(ui->continueBtn->interactable());
  EXPECT_EQ(counters[1]->opened, 0);
  Seconds(2.0f);
  EXPECT_EQ(counters[1]->opened, 1);
  EXPECT_FALSE(ui->startTimer);
  // Extra time after the opening shows that the finished countdown does not request the page
  // again.
  Seconds(3.0f);
  EXPECT_EQ(counters[1]->opened, 1);
  EXPECT_EQ(log.Count("ShowRetryPage "), 1);
  EXPECT_FALSE(ui->continueBtn->interactable());
  EXPECT_EQ(OpenPages(), std::vector<int>{1});
}

TEST_F(PageControllerTest, KeysSoundButtonsAndTheBonusIntro) {
  Load("Game");
  Frames(2);
  ui->ShowStoredKeys();
  for (auto& key : ui->keys) EXPECT_FALSE(key->activeSelf());
  // With two keys stored, the first two icons show and the third stays hidden.
  eng::Prefs::SetInt("_keysCollected", 2);
  ui->ShowStoredKeys();
  EXPECT_TRUE(ui->keys[0]->activeSelf());
  EXPECT_TRUE(ui->keys[1]->activeSelf());
  EXPECT_FALSE(ui->keys[2]->activeSelf());

  ui->SoundOn();
  ui->SoundOff();
  EXPECT_TRUE(ui->soundOff->activeSelf());
  EXPECT_FALSE(ui->sounOn->activeSelf());
  EXPECT_TRUE(SoundManager::ismutemusic);

  auto& intro = eng::GameObject::Create("BossIntro");
  intro.SetActive(false);
  ui->bossIntro = &intro;
  auto& layout = eng::GameObject::Create("Bonus").AddComponent<race::Level>();
  // The intro appears when the current level is a bonus level and showBossIntro is set. FadeInGame
  // clears the flag as it shows the intro, so the intro is not repeated, and hides it about 2 s
  // later.
  layout.isBonusLevel = true;
  GameManager::currentLevel = &layout;
  UI::showBossIntro = true;
  ui->FadeInGame();
  EXPECT_TRUE(intro.activeSelf());
  EXPECT_FALSE(UI::showBossIntro);
  Seconds(1.9f);
  EXPECT_TRUE(intro.activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(intro.activeSelf());
  // The current level is class-wide and would otherwise still refer to this test's object in later
  // tests.
  GameManager::currentLevel.Reset();
}

TEST_F(PageControllerTest, APageFlowDrivenByTapsOnThePagesButtons) {
  Load("Game");
  auto& pause = PageBuilder::AddButton(*ui->pages[0], "PauseBtn", "PAUSE", {0, -700});
  // The handlers are attached here, so each tap runs the whole way from the visible button through
  // its click event to the page controller.
  pause.onClick.AddListener([this] { ui->PauseGame(); });
  auto& resume = PageBuilder::AddButton(*ui->pages[4], "ResumeBtn", "RESUME", {0, 0});
  resume.onClick.AddListener([this] { ui->ResumeGame(); });
  Frames(2);

  ASSERT_TRUE(Tap("PAUSE"));
  EXPECT_EQ(OpenPages(), std::vector<int>{4});
  EXPECT_TRUE(GameManager::isPause);
  EXPECT_FALSE(eng::ui::FindVisibleButton("PAUSE").has_value());  // the HUD is closed

  ASSERT_TRUE(Tap("RESUME"));
  EXPECT_EQ(OpenPages(), std::vector<int>{0});
  EXPECT_FALSE(GameManager::isPause);
  EXPECT_EQ(eng::DebugState::SectionValue("pages")[0]["name"], "HUD");
}
