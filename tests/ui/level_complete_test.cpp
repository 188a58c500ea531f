// The level-complete page's result sequence: stars revealed from 1.5 s every 0.5 s, the coins
// paid 2 s after the coin flight starts, the score drawn from 50..99 and kept as the best, the
// boss-progress dots and bar, and a completed cycle that skips the next flight.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/WidgetControllers.h"
#include "progress/GameEnums.h"
#include "progress/StoreManager.h"
#include "ui/PageFixture.h"

using BaseGame::GameManager;

namespace {

// Builds by hand the widgets that the result sequence drives on page 2, sets the race results it
// reads, then opens the page and starts ShowScores as the last step of SetUp. Each test's clock
// therefore starts at zero when its body begins, and Seconds moves the sequence along. The input
// is 140 coins, three stars, a best score of 60 and 2 completions in a cycle of 4.
class LevelCompleteTest : public test::PageFixture {
 protected:
  void SetUp() override {
    Load("Game");
    Frames(2);
    eng::GameObject& page = *ui->pages[2];
    for (int i = 0; i < 3; ++i) {
      auto& star =
          PageBuilder::AddImage(page, "Star", PageBuilder::ShapeSprite(eng::SpriteShape::Star),
                                {-200.0f + 200 * i, 500}, {150, 150});
      auto& pop = star.gameObject().AddComponent<eng::Animator>(eng::PopInController());
      // StarsShown counts the enabled animators in this list, so all three must be in it before
      // the sequence starts.
      ui->starAnimators.push_back(&pop);
    }
    ui->HideStars();
    auto& coin = PageBuilder::AddImage(
        page, "Coin", PageBuilder::ShapeSprite(eng::SpriteShape::Coin), {0, 0}, {60, 60});
    coin.gameObject().SetActive(false);
    ui->coinRef = &coin.gameObject();
    ui->creationPoint = &PageBuilder::AddText(page, "From", "", {0, 0}).gameObject();
    ui->destinatioPoint = &PageBuilder::AddText(page, "To", "", {300, 800}).gameObject();
    for (int i = 0; i < 4; ++i) {
      eng::GameObject& dot = eng::GameObject::Create("Dot", &page);
      // Both images start disabled, so a dot that Lit reports as lit was switched on by the
      // sequence and not by the setup.
      for (const char* part : {"Green", "Tick"})
        eng::GameObject::Create(part, &dot).AddComponent<eng::ui::Image>().SetEnabled(false);
      ui->bossProgressDots.push_back(&dot.transform());
    }
    ui->bossProgressBar = &PageBuilder::AddImage(page, "Bar", nullptr, {0, -300}, {600, 40});
    ui->bossProgressBar->SetFillAmount(0);
    ui->bossEffectImg = &PageBuilder::AddImage(page, "Effect", nullptr, {0, -400}, {100, 100});
    GameManager::bossLevel = 4;
    GameManager::isBossLevel = false;
    GameManager::completesForChest = 2;
    GameManager::coinsCollected = 140;
    UI::starsCollected = 3;
    eng::Prefs::SetInt(GameEnums::bestScore, 60);
    ui->ShowPage(2);
    ui->StartRoutine("ShowScores", ui->ShowScores());
  }
  // These are class-wide values that outlive the test. The cycle test leaves bossLevel at 7, which
  // would change the fill and the dots of a later test if it were not put back to 4.
  void TearDown() override {
    GameManager::bossLevel = 4;
    GameManager::completesForChest = 0;
    GameManager::isBossLevel = false;
    GameManager::coinsCollected = 0;
    UI::starsCollected = 0;
  }
  int StarsShown() const {
    int n = 0;
    for (auto& a : ui->starAnimators) n += a->enabled() ? 1 : 0;
    return n;
  }
  // Reads just the "Green" image of a dot; the state of "Tick" is not checked here.
  bool Lit(std::size_t dot) const {
    return ui->bossProgressDots[dot]
        ->gameObject()
        .FindChild("Green")
        ->GetComponent<eng::ui::Image>()
        ->enabled();
  }
};

TEST_F(LevelCompleteTest, StarsCoinsScoreAndBossProgressFollowTheirTimeline) {
  const int wallet = StoreManager::GetCoins();
  // Each moment lies 0.05 s before or after an expected reveal at 1.5, 2.0 or 2.5 s, which leaves
  // room for frame rounding.
  const std::pair<float, int> stars[] = {{1.45f, 0}, {1.55f, 1}, {2.05f, 2}, {2.55f, 3}};
  float t = 0;
  for (auto [at, shown] : stars) {
    // The table holds absolute times while Seconds takes a duration, so the time already run is
    // subtracted: the second row runs 1.55 - 1.45 = 0.1 s.
    Seconds(at - t);
    t = at;
    EXPECT_EQ(StarsShown(), shown) << at;
  }
  EXPECT_TRUE(Lit(0));  // the dots light at 1.5 s
  EXPECT_TRUE(Lit(1));
  EXPECT_FALSE(Lit(2));
  // Runs to 4.45 s on the same clock. The next 0.1 s crosses the payment at about 4.5 s, which
  // puts the start of the flight at about 2.5 s.
  Seconds(4.45f - t);
  EXPECT_EQ(StoreManager::GetCoins(), wallet) << "not before 2 s after the flight began";
  Seconds(0.1f);
  EXPECT_EQ(StoreManager::GetCoins(), wallet + 140);
  EXPECT_GE(GameManager::Score, 50);
  EXPECT_LE(GameManager::Score, 99);
  // The score is random, so both outcomes must hold: a draw of 55 leaves the stored 60, a draw of
  // 80 replaces it.
  EXPECT_EQ(eng::Prefs::GetInt(GameEnums::bestScore), std::max(60, GameManager::Score));
  EXPECT_EQ(ui->textfields[2]->text(), "140") << "the coin text shows the total at once";
  // At 0.2 per second the bar needs 2.5 s to reach 0.5, so 3 s is enough for it to stop there.
  Seconds(3);  // the bar fills to 2/4 at a fifth per second
  EXPECT_FLOAT_EQ(ui->bossProgressBar->fillAmount(), 0.5f);
  EXPECT_FALSE(ui->bossEffectImg->gameObject().activeSelf());
  EXPECT_EQ(ui->textfields[1]->text(), std::to_string(GameManager::Score));
}

TEST_F(LevelCompleteTest, ACompletedCycleMovesToTheSevenDotCycleAndSkipsTheNextFlight) {
  Seconds(7);  // the first sequence ends (2 of 4)
  GameManager::completesForChest = 4;
  // The first sequence left the bar at 0.5; the second one has to start from an empty bar.
  ui->bossProgressBar->SetFillAmount(0);
  ui->StartRoutine("ShowScores", ui->ShowScores());
  Seconds(4);
  EXPECT_TRUE(ui->bossEffectImg->gameObject().activeSelf());
  // Four completions out of four close the cycle: the count returns to 0, the next cycle is 7 long
  // and the next level is marked as a boss level.
  EXPECT_EQ(GameManager::bossLevel, 7);
  EXPECT_EQ(GameManager::completesForChest, 0);
  EXPECT_TRUE(GameManager::isBossLevel);
  EXPECT_TRUE(Lit(0) && Lit(1) && Lit(2));
  EXPECT_FALSE(Lit(3)) << "the boss dot stays";
  Seconds(4);
  // The next page after a completed cycle pays without the flight, 2 s after its step 7.
  const int wallet = StoreManager::GetCoins();
  GameManager::completesForChest = 1;  // the finish counts the completion first
  ui->StartRoutine("ShowScores", ui->ShowScores());
  // The waits add up to 4.45 s before the last check without payment and 4.6 s at the payment, the
  // same moment as with a flight. The boss mark from the closed cycle is already gone at 2.6 s.
  Seconds(2.6f);
  EXPECT_FALSE(GameManager::isBossLevel);
  Seconds(1.85f);
  EXPECT_EQ(StoreManager::GetCoins(), wallet);
  Seconds(0.15f);
  EXPECT_EQ(StoreManager::GetCoins(), wallet + 140);
}

// Counts past the cycle wrap round: 9 completions in a cycle of 7 leave 2, so the fill is 2/7, and
// an exactly full cycle of 4 gives 0 rather than 1.
TEST(BossProgress, FillIsTheCompletionsLeftInTheCycle) {
  const std::tuple<int, int, float> cases[] = {
      {2, 4, 0.5f}, {4, 4, 0}, {1, 7, 1.0f / 7}, {9, 7, 2.0f / 7}};
  for (auto [done, cycle, fill] : cases)
    EXPECT_FLOAT_EQ(BaseGame::UIHandlerBase::BossFill(done, cycle), fill) << done << "/" << cycle;
}

}  // namespace
