// The page controller's character progress on the level-complete page and the opening and
// closing of the character pages (selection, page 3; unlock, page 6).

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "race/GameManager.h"
#include "ui/UIHandlerBase.h"

namespace BaseGame {

// Folds a running count into 1..L, where a full cycle stays L and does not wrap to 0. With a cycle
// of 4, a count of 4 stays 4, 5 becomes 1 and 8 becomes 4. Counts of zero or less come back
// unchanged.
int UIHandlerBase::FishProgressCount(int completes, float cycle) {
  // The lower bound of 1 keeps the modulo below from dividing by zero when the cycle rounds to 0.
  const int L = std::max(1, static_cast<int>(std::lround(cycle)));
  if (completes <= L) return completes;
  return (completes - 1) % L + 1;
}

std::string UIHandlerBase::ProgressPercentText(float percent) {
  // Up to seven significant digits with trailing zeros dropped: 25 gives "25%" and 12.5 gives
  // "12.5%".
  return fmt::format("{:.7g}%", percent);
}

// Switches the page object directly, without ShowPageFun; an index out of range or an empty slot
// is ignored.
void UIHandlerBase::SetPageActive(int index, bool on) {
  if (index >= 0 && index < static_cast<int>(pages.size()) && pages[index])
    pages[index]->SetActive(on);
}

eng::Routine UIHandlerBase::CalcFishProgress() {
  // A count left past the cycle (the page was left before its bar filled) starts a new cycle
  // instead of aiming at a fill the bar can never reach.
  const int n = FishProgressCount(GameManager::completesCount, levelsToShow);
  if (n != GameManager::completesCount) GameManager::completesCount = n;
  const float L = levelsToShow > 0 ? levelsToShow : 1;
  eng::Log::Error("totalCompletes {}", n);
  if (!fishProgressBar) co_return;
  // The bar starts at the step before this win and then grows to the new one. With n = 2 and a
  // cycle of 4 it goes from 0.25 to 0.5, which at 0.2 per second takes about 1.25 s.
  fishProgressBar->SetFillAmount(static_cast<float>(n - 1) / L);
  if (fishProgressTxt)
    fishProgressTxt->SetText(ProgressPercentText(static_cast<float>(n - 1) / L * 100));
  co_await eng::WaitSeconds(1);
  const float target = static_cast<float>(n) / L;
  // The bar is tested again on each pass because it may be gone after the wait for the next frame.
  while (fishProgressBar && fishProgressBar->fillAmount() < target) {
    fishProgressBar->SetFillAmount(fishProgressBar->fillAmount() + eng::Time::deltaTime() * 0.2f);
    if (fishProgressTxt)
      fishProgressTxt->SetText(
          std::to_string(static_cast<int>(fishProgressBar->fillAmount() * 100)) + "%");
    co_await eng::EndOfFrame();
  }
  // Reached with a full bar when n equals the cycle. The flag set here tells CloseFishSelection
  // that the selection was opened over the results and not from the race.
  if (fishProgressBar && fishProgressBar->fillAmount() >= 1) {
    StartRoutine("ShowFishUnlock", ShowFishUnlock(true, 0));
    GameManager::completesCount = 1;
    showFishUnlockOnLc = true;
  }
}

eng::Routine UIHandlerBase::ShowFishUnlock(bool _action, float _delay) {
  co_await eng::WaitSeconds(_delay);
  SetPageActive(race::PageIndex(race::RacePage::Store), _action);
}

void UIHandlerBase::HideFishUnlock() {
  SetPageActive(race::PageIndex(race::RacePage::Store), false);
}

void UIHandlerBase::ShowFishSelection() {
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::CharacterTryAgain, 0));
  GameManager::gameActive = false;
}

// Swaps the two pages directly, so no other page is touched, unlike ShowFishSelection, which goes
// through ShowPageFun.
void UIHandlerBase::ShowFishSelectionFromFishUnlock() {
  SetPageActive(race::PageIndex(race::RacePage::Store), false);
  SetPageActive(race::PageIndex(race::RacePage::CharacterTryAgain), true);
  GameManager::gameActive = false;
}

void UIHandlerBase::CloseFishSelection() {
  eng::Log::Info("CloseFishSelection {}", showFishUnlockOnLc ? "True" : "False");
  // Over the results only the selection page is switched off and the race stays inactive;
  // otherwise the HUD is requested and the race becomes active again. The flag is used up here, so
  // the next close takes the other way.
  if (showFishUnlockOnLc) {
    SetPageActive(race::PageIndex(race::RacePage::CharacterTryAgain), false);
    showFishUnlockOnLc = false;
  } else {
    StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::Hud, 0));
    GameManager::gameActive = true;
  }
  InvokeRepeating(&UIHandlerBase::CheckIngameUiActive, 2, 1);
}

}  // namespace BaseGame
