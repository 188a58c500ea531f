#pragma once
// UpgradeHandler: the character page. One entry per character with its price or state and, for
// locked characters with an even index, a video unlock; buying with coins, choosing an unlocked
// character (the next race uses it), video unlocks, the page's video-coin reward, the scrolling
// row, and the way to the store and back to the pause page.

#include <array>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progress/CharacterUnlocks.h"
#include "race/FishesHandler.h"
#include "ui/RewardHandlers.h"

class UpgradeHandler : public eng::ComponentT<UpgradeHandler>, public UpgradeRewardHandler {
 public:
  // --- class-wide ------------------------------------------------------------------------------
  /// Last copy of the stored unlocked flags.
  static inline std::vector<bool> unlocked;
  static inline eng::Ref<UpgradeHandler> Instance;
  /// The character last chosen on the page.
  static inline int selectUpgrade = 0;
  /// Number of characters (the page's entries once it exists).
  static inline int& totalUpgrades = CharacterUnlocks::totalUpgrades;
  /// Distance between two entries of the row, reference pixels.
  static constexpr float kEntryStep = 300;

  // --- set by the scene ------------------------------------------------------------------------
  /// One entry per character; children "priceBtn" (button with the price text) and "VideoBtn".
  std::vector<eng::Ref<eng::GameObject>> upgrades;
  /// Coin price of each character.
  std::array<int, 20> prices{0,     2000,  2500,  4000,  5000,  6000,  8000,  10000, 12000, 13000,
                             15000, 18000, 20000, 23000, 25000, 30000, 33000, 36000, 40000, 50000};
  /// The character waiting for a video reward; -1 before any video unlock on this page.
  int resultIndex = -1;
  eng::Ref<eng::ui::Button> resultBtn;
  eng::Ref<eng::GameObject> coinRef, destinatioPoint;
  /// The character-unlock page's models.
  eng::Ref<race::FishesHandler> _chars;
  /// The scrolling row of entries.
  eng::Ref<eng::GameObject> _upgradePanel;
  eng::Ref<eng::ui::Image> blackScreen;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  /// An entry's price button: chooses an unlocked character or buys a locked one.
  void BuyChar(int index);
  void SelectFish(eng::Transform& tr);
  eng::Routine Unlock(int i, float delay, bool fromReward) override;
  /// Video unlock from an entry's video button (`tr` is the entry).
  void WatchToUnlockMe(eng::Transform& tr);
  /// Video unlock from the character-unlock page.
  void WatchToUnlockChar(eng::ui::Button& btn);
  /// Reward of the page's video-coin offer.
  void watchResult() override;
  void AddCoinsFromVideo();
  void CollectCoinAnimation();
  /// 1000 coins, 2 s from now.
  void AddCoins();
  /// Scrolls the row to the first entry with a video button and pulses that button.
  void MoveToLatestVideoChar();
  void CloseMe();
  /// The pause page.
  void BackFromUpgrade();
  /// The store page, returning to the bonus-complete page.
  void ShowStore();
  void WatchToAddCoins(eng::ui::Button&) {}

  /// Moves the row by `entries` (negative: back), within the roster.
  void ScrollRow(int entries);
  /// The entry centred in the row.
  int CentredEntry() const;
  /// The row position that centres entry `a`.
  static float RowPositionFor(int a) { return -kEntryStep * static_cast<float>(a) - 360; }
  /// The text of an entry's price button ("" without one).
  std::string PriceText(int index) const;
  /// Process start values of the class-wide state (tests).
  static void ResetState();

 private:
  void SetPriceText(int index, const std::string& text);
  void ShowVideoButton(int index, bool on);
  /// Marks the entry of the character the runner uses.
  void MarkSelected();
  eng::GameObject* Entry(int index) const;
  /// Where an unlock sequence runs: this page while it is open, else the page controller.
  eng::Component& RoutineHost();
  /// Characters bought whose unlock sequence has not run yet (a second tap must not pay again).
  std::set<int> unlocking_;
};
