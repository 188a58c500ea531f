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

class UiHandler : public eng::ComponentT<UiHandler, UIHandlerBase> {
 public:
  /// The race scene's controller.
  static inline eng::Ref<UiHandler> Instance;

  /// Levels after which the next-level action starts a bonus race.
  std::vector<int> bonusTriggerLevels{10, 15};
  eng::Ref<eng::GameObject> helpPanel;
  /// Page to return to when the store closes; -1: none recorded.
  int pageBeforeStore = -1;

  void OnCreate() override;
  void OnEnable() override;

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
  /// Replays level 1; from level 2 on behaves as Call_Upgradelf.
  void OnlyRetry() override;
  void HideHelp();
  /// The fail page with the race's results.
  void ExitGame();
  void OpenStore(int pageIndex);
  void CloseStore();
  /// The app store's details page of `_appId`.
  void OpenLink(const std::string& _appId);

  /// Number of levels in the race (the race controller's level list), 0 without a race.
  static int LevelCount();

 private:
  eng::Routine showLvlSkipInfo();
  /// Log, then the level advance shared by the skip and upgrade actions.
  void AdvanceWithLog();
};

}  // namespace BaseGame
