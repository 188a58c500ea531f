#include "ui/UiHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoredInts.h"
#include "race/GameManager.h"
#include "ui/PageAds.h"
#include "ui/RatePopHandler.h"
#include "ui/UIBase.h"

namespace BaseGame {

namespace {

void ReloadActiveScene() {
  eng::Engine& engine = eng::Engine::Current();
  if (eng::Scene* scene = engine.activeScene()) engine.LoadScene(scene->name());
}

bool PageInterstitialsOn() {
  PageAds* ads = PageAds::Current();
  return ads && ads->Adsinpagesnum() == "1";
}

void ShowInterstitial() {
  if (PageAds* ads = PageAds::Current()) ads->ShowInterstitial();
}

void HideMiniAd() {
  if (PageAds* ads = PageAds::Current()) ads->Hideminiad();
}

}  // namespace

int UiHandler::LevelCount() {
  return GameManager::Instance ? static_cast<int>(GameManager::Instance->levelsList.size()) : 0;
}

void UiHandler::OnCreate() {
  UIHandlerBase::OnCreate();
  Instance = this;
  if (auto* canvas = GetComponent<eng::ui::Canvas>()) canvas->SetEnabled(true);
}

void UiHandler::OnEnable() {
  if (normalTimer) normalTimer->SetActive(false);
}

void UiHandler::ShowMenu() {
  UIHandlerBase* target = Instance ? Instance.Get() : this;
  target->StartRoutine("ShowPageFun", target->ShowPageFun(race::RacePage::Hud, 0.5f));
  eng::Time::SetTimeScale(1);
}

void UiHandler::PauseGame() {
  if (GameManager::Instance) GameManager::Instance->pausedByPlayer = true;
  // The tutorial freezes time; the pause page must still slide in and take taps, while isPause
  // holds the race. The freeze comes back on resume.
  if (refreezing_) {
    CancelInvoke(&UiHandler::RefreezeLesson);  // still frozen underneath: keep that for later
    refreezing_ = false;
  } else {
    timeScaleAtPause_ = eng::Time::timeScale();
  }
  if (timeScaleAtPause_ == 0) eng::Time::SetTimeScale(1);
  // A pause page still sliding out (just resumed) would be switched off by its own close once
  // reopened; open it again once that close is done.
  const UIBase* pausePage = PausePage();
  const float delay = pausePage && pausePage->closing() ? pausePage->CloseTime() + 0.05f : 0;
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::Pause, delay));
  // After the pages closed: the character page lets the race go when it closes.
  GameManager::isPause = true;
}

void UiHandler::ResumeGame() {
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::Hud, 0));
  GameManager* gm = GameManager::Instance.Get();
  if (gm) gm->pausedByPlayer = false;
  if (timeScaleAtPause_ == 0) {
    // Pages slide on game time: freezing it again at once would leave the pause page standing,
    // its buttons off and the back key held, for as long as the lesson waits. The race stays
    // held until the page is gone.
    const UIBase* pausePage = PausePage();
    const float slideOut = pausePage ? pausePage->CloseTime() + 0.05f : 0;
    refreezing_ = true;
    Invoke(&UiHandler::RefreezeLesson, slideOut);
    return;
  }
  // During the countdown the race stays held until the countdown itself starts it.
  GameManager::isPause = gm && gm->countingDown;
  eng::Time::SetTimeScale(1);
}

const UIBase* UiHandler::PausePage() const {
  const int pause = race::PageIndex(race::RacePage::Pause);
  if (static_cast<int>(pages.size()) <= pause || !pages[pause]) return nullptr;
  return pages[pause]->GetComponent<UIBase>();
}

void UiHandler::RefreezeLesson() {
  refreezing_ = false;
  const GameManager* gm = GameManager::Instance.Get();
  GameManager::isPause = gm && gm->countingDown;
  eng::Time::SetTimeScale(0);
  timeScaleAtPause_ = 1;
}

void UiHandler::OnBackInRace() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  // A race the player paused whose pause page went away (another page request closed it)
  // gets its pause page back.
  const bool pausedWithoutPage = gm->pausedByPlayer && currentPageIndex != 4;
  if (!pausedWithoutPage && (!gm->RaceInPlay() || gm->countdownFinal)) return;
  PauseGame();
}

void UiHandler::PauseForAbsence() {
  GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->RaceInPlay()) PauseGame();
}

void UiHandler::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) PauseForAbsence();
}

void UiHandler::OnApplicationPause(bool paused) {
  if (!paused) return;
  PauseForAbsence();
}

void UiHandler::OfferRating() {
  if (RatePopHandler::IsRated() || GameManager::completesCount != 3) return;
  // After the count-ups of the level-complete page, not over them.
  Invoke(&UiHandler::OpenRatePopupAfterResults, 6.0f);
}

void UiHandler::OpenRatePopupAfterResults() {
  if (currentPageIndex != 2 || !RatePopHandler::instance) return;
  RatePopHandler::instance->Open();
}

void UiHandler::NextLevel() { OnNextFun(); }

void UiHandler::OnNextFun() {
  HideMiniAd();
  if (PageInterstitialsOn()) ShowInterstitial();
  if (LevelSelectionHandler::currentLevel >= LevelCount()) {
    if (comingSoonPopup) comingSoonPopup->SetActive(true);
    return;
  }
  eng::Time::SetTimeScale(1);
  // A bonus race ends on its own page, with no character page after it: leaving that page is
  // what moves the counter on, once.
  if (currentPageIndex == race::PageIndex(race::RacePage::BonusComplete)) AdvanceOnce();
  const bool bonus = std::find(bonusTriggerLevels.begin(), bonusTriggerLevels.end(),
                               LevelSelectionHandler::currentLevel) != bonusTriggerLevels.end();
  if (bonus) {
    GameManager::isBonusLevel = true;
    GameManager::bonusLevelIndex = 0;
    StartPageIndex = 0;
    // The character page that follows reaches here again with PLAY; by then the counter has
    // moved on to the bonus layout, and PLAY must start that race, not reopen the page.
    if (levelAdvanced_) {
      ReloadActiveScene();
      return;
    }
    OnlyRetry();
    return;
  }
  StartPageIndex = 0;
  ReloadActiveScene();
}

void UiHandler::ResetGame() {
  if (PageInterstitialsOn()) ShowInterstitial();
  LevelSelectionHandler::ResetLevels();
  StartPageIndex = 0;
  ReloadActiveScene();
}

void UiHandler::SkipLevel() { PageAds::RequestRewarded(0); }

void UiHandler::AdvanceOnce() {
  if (!levelAdvanced_) AdvanceWithLog();
}

bool UiHandler::AdvanceWithLog() {
  // One finished race moves the counter on once, however many taps or offers reach here.
  if (levelAdvanced_) {
    eng::Log::Info("level already advanced for this race");
    return false;
  }
  levelAdvanced_ = true;
  eng::Log::Error("currLevel {}unlocked{}", LevelSelectionHandler::currentLevel,
                  StoredInts::Read(GameEnums::levelsCompleted, 1));
  LevelSelectionHandler::AdvanceLevel(LevelCount());
  return true;
}

void UiHandler::OnSkip() {
  if (LevelSelectionHandler::currentLevel >= LevelCount()) return;
  // A won race has moved the counter on already: the skip then only starts the next level.
  // A second reward for the same video is ignored.
  if (skipping_) return;
  skipping_ = true;
  AdvanceWithLog();
  eng::Time::SetTimeScale(1);
  StartPageIndex = 0;
  StartRoutine("showLvlSkipInfo", showLvlSkipInfo());
}

eng::Routine UiHandler::showLvlSkipInfo() {
  if (lvlSkippedInfo) lvlSkippedInfo->SetActive(true);
  co_await eng::WaitSeconds(2);
  ReloadActiveScene();
}

void UiHandler::Call_Upgrade() {
  // A repeat (the character page reopened from the level-complete page) only shows the page.
  if (!levelAdvanced_) ShowInterstitial();
  AdvanceWithLog();
  StartPageIndex = 3;
  UIHandlerBase* target = UIHandlerBase::Instance ? UIHandlerBase::Instance.Get() : this;
  target->StartRoutine("ShowPageFun", target->ShowPageFun(race::RacePage::CharacterTryAgain, 0.5f));
}

void UiHandler::Call_Upgradelf() {
  HideMiniAd();
  Call_Upgrade();
}

bool UiHandler::RetryMovesOn() {
  // At the last level there is nothing to move on to: moving on would end in the "every level
  // beaten" popup after a lost race, so the last level is replayed like level 1.
  const int level = LevelSelectionHandler::currentLevel;
  return level >= 2 && level < LevelCount();
}

void UiHandler::OnlyRetry() {
  HideMiniAd();
  if (RetryMovesOn()) {
    Call_Upgradelf();
    return;
  }
  ShowInterstitial();
  StartPageIndex = 0;
  eng::Time::SetTimeScale(1);
  ++totalRetrys;
  ReloadActiveScene();
}

void UiHandler::HideHelp() {
  if (helpPanel) helpPanel->SetActive(false);
}

void UiHandler::ExitGame() {
  StartRoutine("ShowRetryPage", ShowRetryPage(0));
  eng::Time::SetTimeScale(1);
}

void UiHandler::OpenStore(int pageIndex) {
  pageBeforeStore = pageIndex;
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::Store, 0));
}

void UiHandler::CloseStore() {
  StartRoutine("ShowPageFun",
               ShowPageFun(pageBeforeStore == -1 ? race::PageIndex(race::RacePage::BonusComplete)
                                                 : pageBeforeStore,
                           0));
}

void UiHandler::OpenLink(const std::string& _appId) {
  eng::Platform::Get().OpenURL(storeDetailsUrl + _appId);
}

void UiHandler::ResetState() { Instance.Reset(); }

}  // namespace BaseGame
