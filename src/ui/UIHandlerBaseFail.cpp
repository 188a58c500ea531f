// The page controller's way to the fail page when the continue countdown runs out.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "progress/GameEnums.h"
#include "progress/LevelSelectionHandler.h"
#include "progress/StoreManager.h"
#include "progress/StoredInts.h"
#include "race/GameManager.h"
#include "race/Timer.h"
#include "ui/UIHandlerBase.h"

namespace BaseGame {

namespace {
void DisableRaceControls() {
  if (auto* controls = eng::GameObject::Find("RCCCanvas"))
    if (auto* canvas = controls->GetComponent<eng::ui::Canvas>()) canvas->SetEnabled(false);
}
}  // namespace

// skipLevel is settled before the wait, so it follows the fail count at the moment of the call: a
// third fail on level 2 shows it, a third fail on level 1 does not. After val seconds the page is
// requested first, then the scores and the payment run.
eng::Routine UIHandlerBase::ShowRetryPage(int val) {
  eng::Log::Info("totalFails {}", totalFails);
  if (skipLevel) skipLevel->SetActive(totalFails >= 3 && LevelSelectionHandler::currentLevel >= 2);
  co_await eng::WaitSeconds(val);
  eng::Log::Info("ShowRetryPage ");
  StartRoutine("ShowPageFun", ShowPageFun(race::RacePage::Fail, 0));
  ShowFailScores();
  DisableRaceControls();
}

// The text fields guard only the count-ups; the payment and the best score go through without
// them. Each call adds the race's coins again, so it must run once per failed race.
void UIHandlerBase::ShowFailScores() {
  const int spent = Timer::TimeSpent();
  eng::Log::Info("Show Scores{}", spent);
  if (!textfields.empty()) {
    eng::Tween::ValueInt(0, GameManager::Score, 2, [this](int v) { OnUpdateVal2(v); })
        .SetDelay(0.5f)
        .SetTarget(*this);
    eng::Tween::ValueInt(0, GameManager::coinsCollected, 2, [this](int v) { OnUpdateCash2(v); })
        .SetDelay(0.5f)
        .SetTarget(*this);
    eng::Tween::ValueInt(0, spent, 2, [this](int v) { OnFlipUpdate2(v); })
        .SetDelay(0.5f)
        .SetTarget(*this);
  }
  StoreManager::AddCoins(GameManager::coinsCollected, false);
  // Only a strictly higher score is written, so an equal one leaves the stored value alone.
  if (GameManager::Score > StoredInts::Read(GameEnums::bestScore, 0))
    eng::Prefs::SetInt(GameEnums::bestScore, GameManager::Score);
}

void UIHandlerBase::OnUpdateVal2(int val) { SetText(4, std::to_string(val)); }

// The tween's value is ignored, so the label holds the full coin count from the first step instead
// of counting up.
void UIHandlerBase::OnUpdateCash2(int /*val*/) {
  SetText(5, std::to_string(GameManager::coinsCollected));
}

void UIHandlerBase::OnFlipUpdate2(int val) { SetText(6, std::to_string(val) + " Sec"); }

}  // namespace BaseGame
