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
#include "race/GameManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/QorBridge.h"

namespace BaseGame {

namespace {

void ReloadActiveScene() {
  eng::Engine& engine = eng::Engine::Current();
  if (eng::Scene* scene = engine.activeScene()) engine.LoadScene(scene->name());
}

bool PageInterstitialsOn() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->Adsinpagesnum() == "1";
}

void ShowInterstitial() {
  if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitial();
}

void HideMiniAd() {
  if (AdManager* ads = AdManager::Instance()) ads->Hideminiad();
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
  target->StartRoutine("ShowPageFun", target->ShowPageFun(0, 0.5f));
  eng::Time::SetTimeScale(1);
}

void UiHandler::PauseGame() {
  GameManager::isPause = true;
  StartRoutine("ShowPageFun", ShowPageFun(4, 0));
}

void UiHandler::ResumeGame() {
  StartRoutine("ShowPageFun", ShowPageFun(0, 0));
  GameManager::isPause = false;
  eng::Time::SetTimeScale(1);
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
  const bool bonus = std::find(bonusTriggerLevels.begin(), bonusTriggerLevels.end(),
                               LevelSelectionHandler::currentLevel) != bonusTriggerLevels.end();
  if (bonus) {
    GameManager::isBonusLevel = true;
    GameManager::bonusLevelIndex = 0;
    StartPageIndex = 0;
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

void UiHandler::SkipLevel() {
  AdManager::rewardType = 0;
  if (AdManager* ads = AdManager::Instance()) ads->ShowRewarded();
}

void UiHandler::AdvanceWithLog() {
  eng::Log::Error("currLevel {}unlocked{}", LevelSelectionHandler::currentLevel,
                  eng::Prefs::GetInt(GameEnums::levelsCompleted, 1));
  LevelSelectionHandler::AdvanceLevel(LevelCount());
}

void UiHandler::OnSkip() {
  if (LevelSelectionHandler::currentLevel >= LevelCount()) return;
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
  ShowInterstitial();
  AdvanceWithLog();
  StartPageIndex = 3;
  UIHandlerBase* target = UIHandlerBase::Instance ? UIHandlerBase::Instance.Get() : this;
  target->StartRoutine("ShowPageFun", target->ShowPageFun(3, 0.5f));
}

void UiHandler::Call_Upgradelf() {
  HideMiniAd();
  Call_Upgrade();
}

void UiHandler::OnlyRetry() {
  HideMiniAd();
  if (LevelSelectionHandler::currentLevel >= 2) {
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
  StartRoutine("ShowPageFun", ShowPageFun(6, 0));
}

void UiHandler::CloseStore() {
  StartRoutine("ShowPageFun", ShowPageFun(pageBeforeStore == -1 ? 5 : pageBeforeStore, 0));
}

void UiHandler::OpenLink(const std::string& _appId) {
  eng::Platform::Get().OpenURL(QorBridge::urlPlayStore + _appId);
}

}  // namespace BaseGame
