// The character page in the race scene: a fresh installation's entries, buying with coins
// (exactly enough, one coin short, a second tap before the unlock), choosing an unlocked
// character for the next race, video unlocks and their rewards, the row at level 7, and the
// unlock page's offer.

#include <gtest/gtest.h>

#include "e2e/RaceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Toasts.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiSystem.h"
#include "progress/CharacterUnlocks.h"
#include "progress/PreferenceFlags.h"
#include "progress/StoreManager.h"
#include "race/CharacterRoster.h"
#include "race/FishesHandler.h"
#include "race/PlayerSelection.h"
#include "scenes/CharacterModel.h"
#include "scenes/CharacterPortrait.h"
#include "services/ads/AdManager.h"
#include "ui/UiHandler.h"
#include "ui/UpgradeHandler.h"

using race::FishesHandler;

namespace {

// The page and the character choice live in static state that outlasts a scene, so both handlers
// are reset before and after each test. The helpers read results from three places: the stored
// flags, the page's own widgets, and the model that is active on the user's runner.
class CharacterPageTest : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    UpgradeHandler::ResetState();
    FishesHandler::ResetState();
    eng::Toasts::Clear();
  }
  void TearDown() override {
    UpgradeHandler::ResetState();
    FishesHandler::ResetState();
    // Tests here set the type to 3 or 4, and dispatching a reward leaves it set, so it is put back
    // by hand.
    AdManager::rewardType = -1;
    RaceFixture::TearDown();
  }
  /// The character page, opened from the HUD.
  UpgradeHandler& Page() {
    // A race is started only when no page exists yet, so a test can call this again, or after its
    // own StartRace, and stay in the same race. Tests that need stored flags in place when the
    // scene is built must store them before the first call.
    if (!UpgradeHandler::Instance) {
      StartRace(3);
      Frame();
    }
    BaseGame::UiHandler::Instance->ShowFishSelection();
    Frame();
    Frame();
    EXPECT_TRUE(PageOpen(3));
    return *UpgradeHandler::Instance;
  }
  static bool VideoShown(UpgradeHandler& page, int i) {
    return page.upgrades[i]->FindChild("VideoBtn")->activeSelf();
  }
  static std::vector<bool> Stored() {
    return PreferenceFlags::GetFlagArray(GameEnums::charactersBought);
  }
  static void Unlock(std::initializer_list<int> which) {
    // Replaces the whole stored array rather than adding to it: Unlock({3, 5}) leaves exactly 0, 3
    // and 5 unlocked, as entry 0 is set every time.
    std::vector<bool> flags(14, false);
    flags[0] = true;
    for (int i : which) flags[static_cast<std::size_t>(i)] = true;
    CharacterUnlocks::Store(flags);
  }
  /// Which character model the user's runner races with.
  static int RacingCharacter() {
    // The first active model decides the answer, and -1 means that none is active. On the way it
    // checks that the runner's physics body belongs to that same model, so each caller tests this
    // too.
    auto* selection = User().GetComponent<race::PlayerSelection>();
    for (std::size_t i = 0; i < selection->players.size(); ++i)
      if (selection->players[i]->activeSelf()) {
        EXPECT_EQ(User()._rBody.Get(),
                  selection->players[i]->FindChild("Body")->GetComponent<eng::Rigidbody>())
            << "the runner's body is the model's own";
        return static_cast<int>(i);
      }
    return -1;
  }
};

}  // namespace

TEST_F(CharacterPageTest, AFreshInstallationStoresOneFlagPerEntryAndShowsPricesAndVideos) {
  StartRace(3);
  Frame();
  ASSERT_TRUE(UpgradeHandler::Instance) << "the page is set up with the scene";
  EXPECT_FALSE(PageOpen(3)) << "without being opened";
  EXPECT_TRUE(BaseGame::GameManager::isPause) << "the countdown keeps the race paused";
  // The scene already has its page, so this opens it without starting a second race.
  UpgradeHandler& page = Page();
  ASSERT_EQ(page.upgrades.size(), 14u);
  EXPECT_EQ(UpgradeHandler::totalUpgrades, 14);
  std::vector<bool> expected(14, false);
  expected[0] = true;
  EXPECT_EQ(Stored(), expected);
  // Entry index, the text on its price label, and whether its video button shows. Entry 0 is owned
  // from the start and so reads "Select" instead of a price.
  const std::tuple<int, const char*, bool> entries[] = {{0, "Select", false}, {1, "2000", false},
                                                        {2, "2500", true},    {3, "4000", false},
                                                        {4, "5000", true},    {13, "23000", false}};
  for (auto [i, text, video] : entries) {
    EXPECT_EQ(page.PriceText(i), text) << "entry " << i;
    EXPECT_EQ(VideoShown(page, i), video) << "entry " << i;
  }
  EXPECT_EQ(RacingCharacter(), 0);
}

TEST_F(CharacterPageTest, BuyingTakesThePriceOnceAndUnlocksAtTheNextFrame) {
  // Coins held, entry to buy, whether the purchase goes through, and the coins left: 2500 coins
  // for the 2000 entry leave 500, while 1999 coins stay untouched.
  struct Case {
    int coins, index;
    bool bought;
    int left;
  };
  const Case cases[] = {{2500, 1, true, 500},
                        {2000, 1, true, 0},
                        {1999, 1, false, 1999},
                        {4000, 3, true, 0},
                        {3999, 3, false, 3999}};
  for (const Case& c : cases) {
    // Each round needs its own fresh installation. Clearing the preferences drops the flags and
    // coins of the round before, and dropping the instance makes Page() start a new race. The
    // coins must be set after the clearing, and the selection is static, so it is put back to 0 as
    // well.
    eng::Prefs::DeleteAll();
    UpgradeHandler::Instance.Reset();
    eng::Prefs::SetInt(GameEnums::totalCoins, c.coins);
    UpgradeHandler& page = Page();
    FishesHandler::selectedFish = 0;
    page.BuyChar(c.index);
    page.BuyChar(c.index);  // a second tap before the unlock has run
    // Checked before the next frame on purpose: the price is taken during the tap itself, while
    // the unlock follows a frame later.
    EXPECT_EQ(StoreManager::GetCoins(), c.left) << c.coins << " coins for " << c.index;
    Frame();
    EXPECT_EQ(CharacterUnlocks::IsUnlocked(Stored(), c.index), c.bought) << c.coins;
    // Works because every refused case holds exactly one coin less than the price: 1999 + 1 gives
    // "2000" and 3999 + 1 gives "4000". A new refused case has to keep to that.
    EXPECT_EQ(page.PriceText(c.index), c.bought ? "Select" : std::to_string(c.coins + 1))
        << c.coins;
    EXPECT_EQ(FishesHandler::selectedFish, c.bought ? c.index : 0) << c.coins;
    EXPECT_EQ(StoreManager::GetCoins(), c.left) << "nothing more is charged";
  }
}

TEST_F(CharacterPageTest, ChoosingAnUnlockedCharacterChargesNothingAndTheNextRaceUsesIt) {
  Unlock({3, 5});
  // 700 coins are fewer than the 4000 that entry 3 costs, so only its stored flag can let the
  // choice through.
  eng::Prefs::SetInt(GameEnums::totalCoins, 700);
  UpgradeHandler& page = Page();
  page.BuyChar(3);
  EXPECT_EQ(page.PriceText(3), "Selected");
  EXPECT_EQ(page.PriceText(0), "Select");
  EXPECT_EQ(page.PriceText(5), "Select");
  EXPECT_EQ(page.PriceText(1), "2000");
  EXPECT_EQ(StoreManager::GetCoins(), 700);
  EXPECT_EQ(FishesHandler::selectedFish, 3);
  // The choice reloads the race (OnNextFun) and the new runner is character 3.
  Frame();
  Frame();
  EXPECT_EQ(RacingCharacter(), 3);
  // The rank text must come from the new runner's model, not from one left inactive or from the
  // scene before the reload.
  EXPECT_EQ(BaseGame::GameManager::Instance->_player->rankTxt.Get(),
            User()
                .GetComponent<race::PlayerSelection>()
                ->players[3]
                ->GetComponentInChildren<eng::TextMesh>(true));
  // The choice is not saved: a program start (class-wide state back to its start) races 0.
  FishesHandler::ResetState();
  StartRace(3);
  Frame();
  EXPECT_EQ(RacingCharacter(), 0);
}

TEST_F(CharacterPageTest, AVideoUnlockUnlocksAtOnceAndItsRewardChangesNothingMore) {
  UpgradeHandler& page = Page();
  // The entry is identified by its transform, and the unlock goes ahead even though no advert can
  // be shown.
  page.WatchToUnlockMe(page.upgrades[4]->transform());
  ASSERT_NE(eng::Toasts::Current(), nullptr) << "without adverts the player is told";
  EXPECT_EQ(eng::Toasts::Current()->text, "Rewarded ad is not ready yet.");
  Frame();
  EXPECT_TRUE(CharacterUnlocks::IsUnlocked(Stored(), 4));
  EXPECT_FALSE(VideoShown(page, 4));
  EXPECT_EQ(page.PriceText(4), "Select");

  // The reward arrives through the facade's dispatch (type 4): the same character again.
  eng::GameObject& holder = eng::GameObject::Create("AdManager");
  auto& ads = holder.AddComponent<AdManager>();
  // Entry 4 is unlocked by now, so a reward that arrives afterwards has to leave the flags exactly
  // as they are.
  const std::vector<bool> before = Stored();
  AdManager::rewardType = 4;
  ads.OnRewardedEarned();
  Frame();
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(AdManager::rewardType, 4);
}

TEST_F(CharacterPageTest, ARewardForAPageWithoutAVideoUnlockIsIgnored) {
  UpgradeHandler& page = Page();
  ASSERT_EQ(page.resultIndex, -1);
  const std::vector<bool> before = Stored();
  // Runs the unlock routine directly with -1, the value resultIndex holds while no video unlock
  // has been asked for. Neither the flags nor the selection may change.
  page.StartRoutine("Unlock", page.Unlock(-1, 0, true));
  Frame();
  Frame();
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(FishesHandler::selectedFish, 0);
}

TEST_F(CharacterPageTest, OnLevelSevenTheRowOpensAtTheFirstVideoUnlockAndPulsesIt) {
  // Entries 2 and 4 are the first two with a video button. With 2 already unlocked the row has to
  // skip it and settle on 4, which puts the panel at x = -300 * 4 - 360 = -1560. The page is never
  // opened here, so the position and the pulse come from setting up the scene.
  Unlock({2});
  StartRace(7);
  Frame();
  UpgradeHandler& page = *UpgradeHandler::Instance;
  EXPECT_FLOAT_EQ(page._upgradePanel->transform().localPosition().x, -300 * 4 - 360.0f);
  EXPECT_EQ(page.CentredEntry(), 4);
  EXPECT_TRUE(eng::Tween::IsTweening(page.upgrades[4]->FindChild("VideoBtn")->transform()));
}

TEST_F(CharacterPageTest, TheUnlockPageOffersTheLowestLockedCharacter) {
  UpgradeHandler& page = Page();
  auto* ui = BaseGame::UiHandler::Instance.Get();
  auto* fishes = ui->pages[6]->GetComponentInChildren<FishesHandler>(true);
  ASSERT_NE(fishes, nullptr);
  EXPECT_EQ(page._chars.Get(), fishes);
  // Characters unlocked besides 0, and the model expected on offer. With 1 and 2 unlocked the
  // lowest locked one is 3; with all of them unlocked it is -1, which matches no index, so every
  // model must be hidden.
  const std::pair<std::vector<int>, int> cases[] = {
      {{}, 1}, {{1, 2}, 3}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, -1}};
  for (const auto& [unlocked, offered] : cases) {
    std::vector<bool> flags(14, false);
    flags[0] = true;
    for (int i : unlocked) flags[static_cast<std::size_t>(i)] = true;
    // The flags must be stored before the routine starts, as the offer is chosen from them.
    CharacterUnlocks::Store(flags);
    ui->StartRoutine("ShowFishUnlock", ui->ShowFishUnlock(true, 0));
    Frame();
    Frame();
    for (int i = 0; i < 14; ++i)
      EXPECT_EQ(fishes->fishes[i]->activeInHierarchy(), i == offered) << "model " << i;
    // Closes the page so that the next round opens it anew and picks its offer again.
    ui->HideFishUnlock();
  }
  // Unlocking from the page takes the runner shown and closes the page 2 s later.
  CharacterUnlocks::Store(std::vector<bool>(14, false));
  ui->StartRoutine("ShowFishUnlock", ui->ShowFishUnlock(true, 0));
  Frame();
  auto* unlock = ui->pages[6]->FindPath("Panel/Offer/UnlockBtn")->GetComponent<eng::ui::Button>();
  page.WatchToUnlockChar(*unlock);
  // A condition that is never true turns RunUntil into a plain wait. Checking at 1.9 s and again
  // 0.2 s later brackets the 2 s delay: the page is still open at the first and closed by 2.1 s.
  RunUntil([] { return false; }, 1.9f);
  EXPECT_TRUE(CharacterUnlocks::IsUnlocked(Stored(), 1));
  EXPECT_TRUE(PageOpen(6));
  RunUntil([] { return false; }, 0.2f);
  EXPECT_FALSE(PageOpen(6));
}

TEST_F(CharacterPageTest, ThePageCoinOfferPaysItsRewardOnceAndThenRestsUntilTheNextRace) {
  UpgradeHandler& page = Page();
  ASSERT_TRUE(page.resultBtn);
  RunUntil([] { return false; }, 0.6f);  // the page has come in
  EXPECT_TRUE(page.resultBtn->interactable());
  eng::Prefs::SetInt(GameEnums::totalCoins, 40);
  eng::GameObject& holder = eng::GameObject::Create("AdManager");
  auto& ads = holder.AddComponent<AdManager>();
  // Type 3 is the coin offer. The button goes off at once, but the coins arrive about 2 s later:
  // still 40 after 1.9 s, then 40 + 1000 = 1040 by 2.1 s.
  AdManager::rewardType = 3;
  ads.OnRewardedEarned();
  EXPECT_FALSE(page.resultBtn->interactable());
  RunUntil([] { return false; }, 1.9f);
  EXPECT_EQ(StoreManager::GetCoins(), 40);
  RunUntil([] { return false; }, 0.2f);
  EXPECT_EQ(StoreManager::GetCoins(), 1040);
  // Closing and opening the page again leaves the spent offer off.
  BaseGame::UiHandler::Instance->CloseFishSelection();
  RunUntil([] { return false; }, 0.2f);
  Page();
  // The same 0.6 s after which the unused offer could be tapped above, so a button that is still
  // off now is off because the offer was spent, not because the page is still coming in.
  RunUntil([] { return false; }, 0.6f);
  EXPECT_FALSE(page.resultBtn->interactable());
  EXPECT_EQ(StoreManager::GetCoins(), 1040);
}

TEST_F(CharacterPageTest, TheHudButtonOpensThePageOnlyWhileTheRaceRunsAndClosingGoesOn) {
  StartRace(3);
  // One second in, the countdown is still running, so the first tap below must do nothing.
  RunUntil([] { return false; }, 1);
  const auto tapCharacterButton = [this] {
    auto button = eng::ui::FindVisibleButton("FishBtn");
    ASSERT_TRUE(button.has_value());
    eng::Input::QueueTap(button->rect.center());
    // The tap needs separate frames for press and release, and the page change follows after the
    // click.
    for (int i = 0; i < 4; ++i) Frame();
  };
  tapCharacterButton();
  EXPECT_FALSE(PageOpen(3)) << "the countdown is not interrupted";
  // Waits at most 6 s for the countdown to end; RunUntil returns false if the race has not started
  // by then.
  ASSERT_TRUE(RunUntil([] { return BaseGame::GameManager::gameActive; }, 6));
  tapCharacterButton();
  EXPECT_TRUE(PageOpen(3));
  EXPECT_FALSE(BaseGame::GameManager::gameActive);
  EXPECT_TRUE(BaseGame::GameManager::isPause);
  RunUntil([] { return false; }, 0.6f);
  auto back = eng::ui::FindVisibleButton("BackBtn");
  ASSERT_TRUE(back.has_value()) << "over the race the page leads back to it";
  eng::Input::QueueTap(back->rect.center());
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(BaseGame::GameManager::gameActive);
  EXPECT_FALSE(BaseGame::GameManager::isPause);
  EXPECT_TRUE(PageOpen(0));
}

namespace {

// Returns how many pieces a portrait has, where 0 means it has not been drawn yet, and checks that
// its turning component lists as many pieces as there are children. A missing component fails the
// test but is not dereferenced.
std::size_t BuiltPieces(const eng::GameObject& portrait) {
  auto* turn = portrait.GetComponent<scenes::PortraitTurn>();
  EXPECT_NE(turn, nullptr);
  EXPECT_EQ(turn ? turn->pieces.size() : 0u, portrait.children().size());
  return portrait.children().size();
}

}  // namespace

// A race load builds none of the pages' portraits; a page draws its portraits, every piece of
// the character, the first time it shows them, and the store's wait for the store.
TEST_F(CharacterPageTest, PortraitsAreDrawnWhenTheirPageFirstShowsThem) {
  StartRace(3);
  Frame();
  auto* ui = BaseGame::UiHandler::Instance.Get();
  const auto portraits = [ui](int page) {
    return ui->pages[page]->GetComponentsInChildren<scenes::PortraitTurn>(true);
  };
  // 14 characters, each with one portrait in the showcase and one in the row, make 28; the unlock
  // page has one for each character.
  ASSERT_EQ(portraits(3).size(), 28u) << "the showcase's and the row's";
  ASSERT_EQ(portraits(6).size(), 14u);
  for (int page : {3, 6})
    for (auto* turn : portraits(page)) EXPECT_EQ(BuiltPieces(turn->gameObject()), 0u);

  // Opening the page draws every portrait in the row, so each must have as many pieces as the
  // roster entry at the same index calls for.
  UpgradeHandler& page = Page();
  const std::vector<race::CharacterDef> roster = race::CharacterRoster::Load();
  for (std::size_t i = 0; i < page.upgrades.size(); ++i) {
    SCOPED_TRACE(roster[i].name);
    EXPECT_EQ(BuiltPieces(*page.upgrades[i]->FindChild("Portrait")),
              scenes::ModelPieces(roster[i]).size());
  }
  // Page 6 has not been shown yet, so drawing page 3 must leave its portraits empty.
  for (auto* turn : portraits(6)) EXPECT_EQ(BuiltPieces(turn->gameObject()), 0u);

  ui->OpenStore(3);
  Frame();
  Frame();
  ASSERT_TRUE(PageOpen(6));
  for (std::size_t i = 0; i < page._chars->fishes.size(); ++i) {
    const eng::GameObject& model = *page._chars->fishes[i];
    // Only models active in the open store are drawn; the hidden ones on the same page still have
    // 0 pieces.
    EXPECT_EQ(BuiltPieces(model),
              model.activeInHierarchy() ? scenes::ModelPieces(roster[i]).size() : 0u)
        << "model " << i;
  }
}
