#pragma once
// RaceUi: what the race controller asks of the race scene's page controller — the HUD texts and
// buttons, the page changes and the result-page buttons. The scene's page controller provides it
// (RaceHudUi forwards it to the HUD widgets and pages of the "Game" scene).

#include <string>

#include "race/RacePage.h"

namespace race {

/// The buttons of the level-complete page that the finish switches.
struct CompletePageButtons {
  bool bossLvlBtn = false;
  bool chestBtn = false;
  bool x2coinsBtn = false;
  bool x2SkipBtn = false;
  bool watchVidBtnLc = false;
};

class RaceUi {
 public:
  virtual ~RaceUi() = default;
  /// `levelTxt` (and `lcLevelNumTxt` when present).
  virtual void SetLevelText(const std::string& text) = 0;
  /// The `countdownTimer` widget: its text and whether it is switched on.
  virtual void SetCountdown(const std::string& text, bool on) = 0;
  virtual void SetSettingsInteractable(bool on) = 0;
  /// Switches `FishBtn` on or off.
  virtual void SetFishButton(bool on) = 0;
  virtual void SetCoinsText(const std::string& text) = 0;
  virtual void HideStars() = 0;
  virtual void ShowStoredKeys() = 0;
  virtual void FadeInGame() = 0;
  virtual void FadeOutGame() = 0;
  virtual void ShowPageFun(RacePage page, float delay) = 0;
  virtual void ShowScores() = 0;
  virtual void CollectAKey(int slot) = 0;
  /// Starts the HUD's coin pickup sequence.
  virtual void CollectCoin() = 0;
  virtual void SetCompletePageButtons(const CompletePageButtons& buttons) = 0;
  /// The class-wide star count of the level-complete page.
  virtual void SetStarsCollected(int stars) = 0;
  /// A level was completed: the page controller may ask for a rating.
  virtual void OfferRating() {}
  /// The user's runner has won the race (or a bonus race has ended): the win is kept at once,
  /// before any page shows, so that an app ended meanwhile does not lose it.
  virtual void RaceWon() {}
  /// The race's coins are promised to the wallet at once, for the results page to pay.
  virtual void PromiseRaceCoins() {}
};

}  // namespace race
