// The page controller's fail decision (continue at once or the try-again page), continuing, and
// the ways out of a failed race: retry from the menu, replay, back to the menu.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "progress/LevelSelectionHandler.h"
#include "race/GameManager.h"
#include "ui/UIHandlerBase.h"
#include "ui/UiHandler.h"

namespace BaseGame {

namespace {

void DisableRaceControlsCanvas() {
  if (auto* controls = eng::GameObject::Find("RCCCanvas"))
    if (auto* canvas = controls->GetComponent<eng::ui::Canvas>()) canvas->SetEnabled(false);
}

void DestroyLoadingPage() {
  if (auto* loading = eng::GameObject::Find("LoadingPage")) eng::Destroy(loading);
}

void ReloadActiveScene() {
  eng::Engine& engine = eng::Engine::Current();
  if (eng::Scene* scene = engine.activeScene()) engine.LoadScene(scene->name());
}

}  // namespace

void UIHandlerBase::ShowFail(const std::string& /*str*/) { Fail(); }

void UIHandlerBase::Fail() {
  eng::Log::Info("Fail {} totalContinues {}", GameManager::Score, totalContinues);
  ++totalFails;
  startTimer = true;
  if (GameManager::_mode == GameMode::challenge) {
    if (totalContinues > 2)
      StartRoutine("ShowRetryPage", ShowRetryPage(1));
    else
      OpenTryAgainPage();
    return;
  }
  // Continuing at once only makes sense while the race still runs: after the finish it would
  // bring back the HUD of a race that is over, with nothing left to play, so the try-again page
  // opens instead.
  const bool raceCanContinue = GameManager::gameActive;
  if (GameManager::alwaysResume && raceCanContinue) {
    ContinueGame();
    return;
  }
  eng::Log::Info("totalFails : {}", totalFails);
  if (totalFails % 2 == 1 && raceCanContinue)
    ContinueGame();
  else
    OpenTryAgainPage();
}

void UIHandlerBase::OpenTryAgainPage() {
  DisableRaceControlsCanvas();
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::CharacterTryAgain, 0));
  for (auto& panel : TryAgainTypes)
    if (panel) panel->SetActive(false);
  if (!TryAgainTypes.empty() && TryAgainTypes[0]) TryAgainTypes[0]->SetActive(true);
}

void UIHandlerBase::ContinueGame() {
  eng::Log::Info("Continue Game ");
  startTimer = false;
  timerVal = 5;
  ++totalContinues;
  UIHandlerBase* race = UiHandler::Instance ? UiHandler::Instance.Get() : this;
  race->StartRoutine("ShowPageFun", race->ShowPageFun(race::RacePage::Hud, 0));
}

void UIHandlerBase::VideoContinue() { ContinueGame(); }

void UIHandlerBase::Retry() {
  eng::Time::SetTimeScale(1);
  StartPageIndex = 5;
  ++totalRetrys;
  DestroyLoadingPage();
  eng::Engine::Current().LoadScene("Menu");
}

void UIHandlerBase::OnlyRetry() {
  eng::Log::Error("currentLvl{}", LevelSelectionHandler::currentLevel);
  eng::Time::SetTimeScale(1);
  ++totalRetrys;
  ReloadActiveScene();
  StartPageIndex = 0;
}

void UIHandlerBase::GoMenu() {
  StartPageIndex = 0;
  eng::Time::SetTimeScale(1);
  DestroyLoadingPage();
  eng::Engine::Current().LoadScene("Menu");
}

}  // namespace BaseGame
