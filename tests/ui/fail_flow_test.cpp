// The fail decision and the ways out: while the race runs odd fails continue at once, even ones
// (and every fail once the race is over) open the try-again page with the countdown; the skip
// button from the third fail on level 2 or later; Retry and GoMenu load the menu with their start
// pages.

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "progress/LevelSelectionHandler.h"
#include "ui/PageFixture.h"

namespace {

class FailFlowTest : public test::PageFixture {
 protected:
  void SetUp() override {
    engine.RegisterScene("Menu", 1, [](eng::Scene&) {});
    Load("Game");
    Frames(2);
    panel = &eng::GameObject::Create("TryAgainPanel", ui->pages[3].Get());
    panel->SetActive(false);
    ui->TryAgainTypes.push_back(panel);
    ui->skipLevel = &eng::GameObject::Create("Skip", ui->pages[1].Get());
  }
  void TearDown() override {
    LevelSelectionHandler::currentLevel = 1;
    BaseGame::GameManager::gameActive = false;
  }
  eng::GameObject* panel = nullptr;
};

TEST_F(FailFlowTest, OddFailsContinueAtOnceAndEvenOnesOpenTheTryAgainPage) {
  BaseGame::GameManager::gameActive = true;  // a race under way
  ui->Fail();
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{0});
  EXPECT_FALSE(ui->startTimer);
  EXPECT_EQ(ui->totalContinues, 0) << "the HUD page zeroes it";
  ui->Fail();
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{3});
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(ui->startTimer);
  ui->VideoContinue();
  Frames(2);
  EXPECT_EQ(OpenPages(), std::vector<int>{0});
  EXPECT_FLOAT_EQ(ui->timerVal, 5);

  BaseGame::GameManager::gameActive = false;  // the race is over: nothing to continue
  ui->Fail();
  Frames(2);
  EXPECT_EQ(ui->totalFails, 3);
  EXPECT_EQ(OpenPages(), std::vector<int>{3});
}

TEST_F(FailFlowTest, TheSkipButtonShowsFromTheThirdFailOnLaterLevels) {
  const std::tuple<int, int, bool> cases[] = {{2, 2, false}, {3, 1, false}, {3, 2, true}};
  for (auto [fails, level, shown] : cases) {
    ui->totalFails = fails;
    LevelSelectionHandler::currentLevel = level;
    ui->StartRoutine("ShowRetryPage", ui->ShowRetryPage(0));
    EXPECT_EQ(ui->skipLevel->activeSelf(), shown) << fails << " fails, level " << level;
  }
}

TEST_F(FailFlowTest, RetryAndGoMenuLoadTheMenuWithTheirStartPages) {
  eng::Time::SetTimeScale(0);
  const int retries = UI::totalRetrys;
  ui->Retry();
  EXPECT_EQ(UI::StartPageIndex, 5);
  EXPECT_EQ(UI::totalRetrys, retries + 1);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1);
  Frames(1);
  EXPECT_EQ(engine.activeScene()->name(), "Menu");
  Load("Game");
  Frames(2);
  ui->GoMenu();
  EXPECT_EQ(UI::StartPageIndex, 0);
  Frames(1);
  EXPECT_EQ(engine.activeScene()->name(), "Menu");
}

}  // namespace
