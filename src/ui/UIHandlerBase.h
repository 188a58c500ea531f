#pragma once
// The page controller of a scene: its full-screen pages (one object each, addressed by number),
// the one page change ShowPageFun (close what is open, wait, open, set the music), the race HUD's
// star and key rows, fade, bonus intro, sound and character buttons, and the continue countdown.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/RacePage.h"
#include "ui/SoundManager.h"

namespace BaseGame {

class UIHandlerBase : public eng::ComponentT<UIHandlerBase> {
 public:
  // --- class-wide (kept across scene loads) -----------------------------------------------
  /// The controller of the current scene.
  static inline eng::Ref<UIHandlerBase> Instance;
  /// The page a controller opens when it starts; written before loading a scene.
  static inline int StartPageIndex = 0;
  static inline std::string GameSceneName = "Game";
  static inline std::string menuScene = "Menu";
  static inline int lfIndex = 1;
  static inline int lcIndex = 2;
  static inline int preLf = 3;
  static inline int starsCollected = 0;
  static inline bool showBossIntro = false;
  static inline int totalRetrys = 0;
  static inline int skinIndex = 0;
  static inline bool showFishUnlockOnLc = false;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  // --- set by the scene -------------------------------------------------------------------
  std::vector<eng::Ref<eng::GameObject>> pages;
  /// 0 race score; 1-3 level-complete score, coins, time; 4-6 fail score, coins, time.
  std::vector<eng::Ref<eng::ui::Text>> textfields;
  int currentPageIndex = -1;
  int lastPageIndex = -1;
  eng::Ref<SoundManager> _soundManager;
  eng::Ref<eng::ui::Text> levelTxt, lcLevelNumTxt;
  eng::Ref<eng::ui::Text> countdownTimer;
  eng::Ref<eng::ui::Text> coinsTxt;
  eng::Ref<eng::ui::Button> settingsBtn;
  eng::Ref<eng::GameObject> FishBtn;
  std::vector<eng::Ref<eng::GameObject>> stars;
  std::vector<eng::Ref<eng::Animator>> starAnimators;
  std::vector<eng::Ref<eng::GameObject>> keys;
  eng::Ref<eng::GameObject> sounOn, soundOff;
  /// The full-screen fade, with triggers "in" and "out".
  eng::Ref<eng::Animator> fadeAnimator;
  eng::Ref<eng::GameObject> bossIntro;
  eng::Ref<eng::ui::Button> testVideoButton;
  eng::Ref<eng::GameObject> ingameDetail;
  eng::Ref<eng::ui::Text> dummyTxt;
  eng::Ref<eng::GameObject> fadeScreen;
  int bonusCoinsCollected = 0;

  // continue countdown of the try-again page
  float timerVal = 5;
  bool startTimer = false;
  int timesChecked = 0;
  int totalContinues = 0;
  int totalFails = 0;
  float levelsToShow = 10;
  eng::Ref<eng::ui::Image> failtimer, failTimer2;
  eng::Ref<eng::ui::Text> timerTxt;
  eng::Ref<eng::ui::Button> continueBtn;
  eng::Ref<eng::GameObject> tapbtn, resumeBtn;
  // fail page
  eng::Ref<eng::GameObject> skipLevel;
  std::vector<eng::Ref<eng::GameObject>> TryAgainTypes;
  // level-complete page: the coin flight, the boss progress and the buttons the finish sets
  eng::Ref<eng::GameObject> coinRef, creationPoint, destinatioPoint;
  eng::Ref<eng::GameObject> bossSet1, bossSet2;
  std::vector<eng::Ref<eng::Transform>> bossProgressDots, bossProgressDots2;
  eng::Ref<eng::ui::Image> bossProgressBar, bossEffectImg;
  eng::Ref<eng::GameObject> bossLvlBtn, chestBtn, x2coinsBtn, x2SkipBtn, watchVidBtnLc;
  // level-complete page: the character progress
  eng::Ref<eng::ui::Image> fishProgressBar;
  eng::Ref<eng::ui::Text> fishProgressTxt;
  /// Set when the level-complete page is shown again for the same race (back from the chest
  /// page): the next ShowScores redraws the page without paying or counting progress again.
  bool replayResults = false;
  /// The race was won: its coins are promised at once (kept in the save data, so an app ended on
  /// the podium keeps them) and paid when the results show them landing.
  void PromiseRaceCoins();
  // HUD flights: coin and key templates, the coin counter, the key row's hierarchy
  eng::Ref<eng::GameObject> coinRefIngame, coinDestin, keyRef;
  eng::Ref<eng::Transform> keyOrgPoint;
  // race-scene notices (used by UiHandler)
  eng::Ref<eng::GameObject> comingSoonPopup, lvlSkippedInfo, normalTimer;
  /// The settings page of the scene (a popup over the pages), optional.
  eng::Ref<eng::GameObject> settingsPopup;

  // --- engine calls -------------------------------------------------------------------------
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  /// The continue countdown.
  void OnUpdate() override;

  // --- pages ----------------------------------------------------------------------------------
  /// The page change; start it as a sequence on the controller (ShowPage does).
  eng::Routine ShowPageFun(int index, float _delay);
  /// The same for a page of the race scene.
  eng::Routine ShowPageFun(race::RacePage page, float delay) {
    return ShowPageFun(race::PageIndex(page), delay);
  }
  void ShowPage(int index, float delay);
  void ShowPage(int index);
  /// isPause on, then the pause page (4). The time scale is not touched.
  virtual void PauseGame();
  /// isPause off, then the HUD page (0).
  virtual void ResumeGame();
  void call_ingame() {}
  void CheckBack() {}

  // --- HUD --------------------------------------------------------------------------------------
  void ShowScoreIngame(const std::string& str);
  void SoundOn();
  void SoundOff();
  void ShowFishBtn(bool _action);
  /// Opens the settings page over the current page.
  void OpenSettings();
  void HideStars();
  void ShowStoredKeys();
  void FadeInGame();
  void FadeOutGame();
  /// Re-opens the HUD while the race runs; a repeating call (2 s, then every 1 s).
  void CheckIngameUiActive();
  /// Stops the continue countdown and winds it back to 5 s.
  void cancelTimer();
  /// Shows `sounOn` exactly when sounds are on and `soundOff` when they are muted.
  void CheckSoundBtn();

  // --- fail page (opened when the continue countdown runs out) -------------------------------
  /// Shows the skip button from the third fail, waits `val` s, opens the fail page with results.
  eng::Routine ShowRetryPage(int val);
  /// The fail page's count-ups, the race's coins into the wallet, the best score.
  void ShowFailScores();
  void OnUpdateVal2(int val);
  void OnUpdateCash2(int val);
  void OnFlipUpdate2(int val);

  // --- fail flow: continue, retry, menu -------------------------------------------------------
  void ShowFail(const std::string& str);
  /// Continue at once or open the try-again page with the continue countdown.
  void Fail();
  /// Back to the race: countdown stopped and wound back, HUD page again.
  void ContinueGame();
  void VideoContinue();
  /// To the menu scene, which opens its page 5.
  void Retry();
  /// Replays the level from its page 0.
  virtual void OnlyRetry();
  /// To the menu scene, which opens its page 0.
  void GoMenu();

  // --- level-complete page and HUD flights -----------------------------------------------------
  /// The result sequence: score, stars, boss progress, count-ups, coin flight and payment.
  eng::Routine ShowScores();
  /// Reveals element `i` of `stars` with a punch, its particles and its sound.
  void ShowStar(int i);
  void ResetLCStars();
  /// A picked-up coin flies from the runner to the coin counter.
  eng::Routine CollectCoin();
  /// An earned key flies from the runner to slot `indx` of the key row.
  eng::Routine CollectAKey(int indx);
  void OnUpdateVal(int val);
  void OnUpdateCash(int val);
  void OnFlipUpdate(int val);
  // --- character progress and pages ----------------------------------------------------------
  /// The level-complete page's character bar: from (n - 1) / L to n / L, the unlock page when full.
  eng::Routine CalcFishProgress();
  /// After `_delay` s shows (or hides) the character-unlock page (page 6) directly.
  eng::Routine ShowFishUnlock(bool _action, float _delay);
  void HideFishUnlock();
  /// The character page from the HUD; the race stops.
  void ShowFishSelection();
  /// The character page over the level-complete page, from the unlock page.
  void ShowFishSelectionFromFishUnlock();
  /// Back to the level-complete page (opened from its unlock page) or to the running race.
  void CloseFishSelection();
  /// The count within the current progress cycle: 1..cycle (a count past the cycle starts anew).
  static int FishProgressCount(int completes, float cycle);
  /// The bar's first text: the percentage as a decimal number with up to 7 significant digits.
  static std::string ProgressPercentText(float percent);

  /// The boss-progress fill for a count of completions in a cycle of `cycle` levels.
  static float BossFill(int completes, int cycle);

  /// The countdown's seconds text: nearest whole number (halves to even), within 0..10.
  static std::string CountdownText(float seconds);
  /// The open pages: [{"index", "name"}] (the "pages" section of the state dump).
  nlohmann::json OpenPagesState() const;
  /// Adds the "pages" section (the current controller's open pages) to the state dump; every
  /// controller does it when created, the program may do it earlier so the section is always there.
  static void RegisterDebugState();

 protected:
  /// Opens the try-again page (page 3) with its first panel; the race controls go off.
  void OpenTryAgainPage();
  /// Closes every open page (a page with UIBase tweens out first).
  void ClosePages();
  void HideBossIntro();
  /// Whether the active scene is the race scene (its name contains GameSceneName).
  static bool InRaceScene();

 private:
  void CollectCoinAnimation();
  eng::Routine ShowStars();
  eng::Routine ShowBossLevelProgress();
  void SetPageActive(int index, bool on);
  /// A copy of `tmpl` under the top level of the key row's hierarchy (the HUD), or null.
  eng::GameObject* CopyUnderHud(const eng::GameObject& tmpl);
  void SetPageMusic(int index);
  void SetText(std::size_t field, const std::string& text);

  int raceCoinsPromise_ = -1;  // the won race's coins, promised and not yet timed to land
};

}  // namespace BaseGame
