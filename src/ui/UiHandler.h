#pragma once
// UiHandler: the race scene's page controller. On top of the pages it adds the scene's menu
// actions: next level, replay, reset, skip a level by a rewarded video, the character page after
// a level, the store page, pause and resume, the coming-soon popup and a store link.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "ui/UIHandlerBase.h"

namespace BaseGame {

class UIBase;

class UiHandler : public eng::ComponentT<UiHandler, UIHandlerBase> {
 public:
  /// The race scene's controller.
  static inline eng::Ref<UiHandler> Instance;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  /// Levels after which the next-level action starts a bonus race.
  std::vector<int> bonusTriggerLevels{10, 15};
  eng::Ref<eng::GameObject> helpPanel;
  /// Page to return to when the store closes; -1: none recorded.
  int pageBeforeStore = -1;

  void OnCreate() override;
  void OnEnable() override;
  /// The app leaving the screen pauses a race in play (the pause page shows on return).
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  /// The back key on the HUD: a race in play pauses; inert in the countdown's last step and
  /// once the race is over.
  void OnBackInRace();
  /// Pauses a race in play (focus loss, minimise, the phone's pause); nothing otherwise.
  void PauseForAbsence();
  /// After the third completion of the run, the rate popup once the results are counted, unless
  /// the game was rated.
  void OfferRating();

  /// The HUD page after half a second, time running.
  void ShowMenu();
  /// isPause on, then the pause page; the time scale is not touched.
  void PauseGame() override;
  /// The HUD page, isPause off, time running.
  void ResumeGame() override;
  void NextLevel();
  /// Reloads the race at the stored level; at the last level shows the coming-soon popup.
  void OnNextFun();
  /// Back to level 1.
  void ResetGame();
  /// Asks for a rewarded video whose reward skips the level (OnSkip).
  void SkipLevel();
  /// The skip video's reward: advance, the level-skipped notice, then the next level.
  void OnSkip();
  /// Advances the level and opens the character page.
  void Call_Upgrade();
  /// As Call_Upgrade, hiding the mini advert first (after a failure).
  void Call_Upgradelf();
  /// Replays level 1 and the last level; on the levels between behaves as Call_Upgradelf.
  void OnlyRetry() override;
  /// Whether OnlyRetry moves on to the next level rather than replaying this one.
  static bool RetryMovesOn();
  /// A won race moves the level counter on at once (the pages that follow do not again).
  void KeepWin() { AdvanceOnce(); }
  /// Whether this race has already moved the level counter on (at most once per race).
  bool levelAdvanced() const { return levelAdvanced_; }
  void HideHelp();
  /// The fail page with the race's results.
  void ExitGame();
  void OpenStore(int pageIndex);
  void CloseStore();
  /// The app store's details page of `_appId`.
  void OpenLink(const std::string& _appId);
  /// The store's details-page address without the id (the scene sets the publisher's).
  std::string storeDetailsUrl = "https://play.google.com/store/apps/details?id=";

  /// Number of levels in the race (the race controller's level list), 0 without a race.
  static int LevelCount();

 private:
  eng::Routine showLvlSkipInfo();
  /// Log, then the level advance shared by the skip and upgrade actions; false (and nothing
  /// done) when this race has already advanced.
  bool AdvanceWithLog();
  /// The level advance of a finished race, unless it was made already.
  void AdvanceOnce();

  void OpenRatePopupAfterResults();
  /// The end of a resume into the tutorial's freeze, once the pause page has slid away.
  void RefreezeLesson();
  /// The pause page's slide animation, when the race has a pause page.
  const UIBase* PausePage() const;

  bool levelAdvanced_ = false;
  bool skipping_ = false;       // a skip reward is being answered (the notice, then the next level)
  float timeScaleAtPause_ = 1;  // the tutorial's freeze (0) comes back with the resume
  bool refreezing_ = false;     // resumed into the freeze; the pause page is still sliding out
};

}  // namespace BaseGame
