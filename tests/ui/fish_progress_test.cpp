// The level-complete page's runner progress: a tenth of the bar per completion, the unlock page
// at a full bar and a new cycle after it (also when the count ran past the cycle); opening and
// closing the character page from the HUD and from the unlock page.

#include <gtest/gtest.h>

#include "ui/PageFixture.h"

using BaseGame::GameManager;

namespace {

class FishProgressTest : public test::PageFixture {
 protected:
  void SetUp() override {
    Load("Game");
    Frames(2);
    eng::GameObject& page = *ui->pages[2];
    ui->fishProgressBar = &PageBuilder::AddImage(page, "Bar", nullptr, {0, 0}, {600, 40});
    ui->fishProgressTxt = &PageBuilder::AddText(page, "Percent", "", {0, -80});
    ui->ShowPage(2);
    Frames(2);
  }
  void TearDown() override { GameManager::completesCount = 0; }
  float Fill() const { return ui->fishProgressBar->fillAmount(); }
  std::string Text() const { return ui->fishProgressTxt->text(); }
};

}  // namespace

TEST(FishProgress, ACountPastTheCycleStartsANewOne) {
  const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {9, 9},  {10, 10},
                                       {11, 1}, {13, 3}, {20, 10}};
  for (auto [count, inCycle] : cases)
    EXPECT_EQ(BaseGame::UIHandlerBase::FishProgressCount(count, 10), inCycle) << count;
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(BaseGame::UIHandlerBase::ProgressPercentText(static_cast<float>(n - 1) / 10 * 100),
              std::to_string((n - 1) * 10) + "%");
  EXPECT_EQ(BaseGame::UIHandlerBase::ProgressPercentText(12.5f), "12.5%");
}

TEST_F(FishProgressTest, TheBarMovesATenthPerCompletionAndOpensTheUnlockPageWhenFull) {
  struct Case {
    int count;
    const char* first;
    const char* last;
    bool unlockPage;
    int countAfter;
  };
  const Case cases[] = {{1, "0%", "10%", false, 1},
                        {4, "30%", "40%", false, 4},
                        {10, "90%", "100%", true, 1},
                        {13, "20%", "30%", false, 3}};
  for (const Case& c : cases) {
    UI::showFishUnlockOnLc = false;
    ui->pages[6]->SetActive(false);
    GameManager::completesCount = c.count;
    ui->StartRoutine("CalcFishProgress", ui->CalcFishProgress());
    EXPECT_EQ(Text(), c.first) << c.count;
    Seconds(1.2f);
    EXPECT_LT(Fill(), static_cast<float>(GameManager::completesCount) / 10) << "still moving";
    Seconds(0.6f);
    EXPECT_EQ(Text(), c.last) << c.count;
    Frames(2);
    EXPECT_EQ(ui->pages[6]->activeSelf(), c.unlockPage) << c.count;
    EXPECT_EQ(UI::showFishUnlockOnLc, c.unlockPage) << c.count;
    EXPECT_EQ(GameManager::completesCount, c.countAfter) << c.count;
  }
}

TEST_F(FishProgressTest, TheCharacterPageClosesBackToWhereItWasOpenedFrom) {
  // From the unlock page over the level-complete page: back to the level-complete page.
  UI::showFishUnlockOnLc = true;
  ui->pages[6]->SetActive(true);
  ui->ShowFishSelectionFromFishUnlock();
  EXPECT_EQ(OpenPages(), (std::vector<int>{2, 3}));
  ui->CloseFishSelection();
  Frames(2);
  EXPECT_EQ(OpenPages(), (std::vector<int>{2}));
  EXPECT_FALSE(GameManager::gameActive);
  EXPECT_FALSE(UI::showFishUnlockOnLc);

  // From the race's HUD: the race stops, and goes on when the page closes.
  ui->ShowPage(0);
  Seconds(1);
  GameManager::gameActive = true;
  ui->ShowFishSelection();
  EXPECT_FALSE(GameManager::gameActive);
  Frames(2);
  EXPECT_EQ(OpenPages(), (std::vector<int>{3}));
  ui->CloseFishSelection();
  EXPECT_TRUE(GameManager::gameActive);
  Frames(2);
  EXPECT_EQ(OpenPages(), (std::vector<int>{0}));
}

TEST_F(FishProgressTest, TheUnlockPageCanBeHiddenLaterWhateverOpenedMeanwhile) {
  ui->StartRoutine("ShowFishUnlock", ui->ShowFishUnlock(true, 0));
  Frames(2);
  EXPECT_TRUE(ui->pages[6]->activeSelf());
  ui->StartRoutine("ShowFishUnlock", ui->ShowFishUnlock(false, 2));
  ui->pages[4]->SetActive(true);
  Seconds(1.9f);
  EXPECT_TRUE(ui->pages[6]->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(ui->pages[6]->activeSelf());
  EXPECT_TRUE(ui->pages[4]->activeSelf());
}
