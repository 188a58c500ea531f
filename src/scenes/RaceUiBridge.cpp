/*
 * Passes the race's UI requests on to the page controller held in `controller`, and drops them
 * when that reference is empty, so callers need no check of their own. Simple requests become
 * direct calls, while the score, key and coin animations are started as named routines on the
 * controller itself. The rating offer and the win go further only if the controller is a
 * BaseGame::UiHandler. The one state kept here is the countdown's authored font size, from which
 * each step's size is worked out.
 */
#include "scenes/RaceUiBridge.h"

#include "engine/tween/Tween.h"
#include "race/GameManager.h"
#include "race/Timer.h"
#include "ui/UiHandler.h"

namespace scenes {
namespace {

// Tweens already on the transform are ended first, so quick repeats don't pile one punch on
// another.
void Punch(eng::GameObject* obj, float amount) {
  if (!obj) return;
  eng::Tween::Kill(obj->transform(), true);
  eng::Tween::PunchScale(obj->transform(), glm::vec3(amount), 0.35f, 6, 0.6f);
}

}  // namespace

// Text that matches no step, the empty string included, gets the look of "1".
CountdownLook CountdownLookFor(const std::string& text) {
  if (text == "3") return {{1.0f, 0.38f, 0.32f, 1}, 1.0f};
  if (text == "2") return {{1.0f, 0.62f, 0.18f, 1}, 1.0f};
  if (text == "1") return {{1.0f, 0.86f, 0.2f, 1}, 1.0f};
  if (text == "Go") return {{0.42f, 0.93f, 0.38f, 1}, 1.35f};  // the start is the big one
  return {{1.0f, 0.86f, 0.2f, 1}, 1.0f};
}

void RaceUiBridge::SetLevelText(const std::string& text) {
  if (!controller) return;
  if (controller->levelTxt) controller->levelTxt->SetText(text);
  if (controller->lcLevelNumTxt) controller->lcLevelNumTxt->SetText(text);
}

void RaceUiBridge::SetCountdown(const std::string& text, bool on) {
  if (!controller || !controller->countdownTimer) return;
  eng::ui::Text& widget = *controller->countdownTimer;
  // The size is read once, before the first change, because the lines below overwrite it. Read
  // afresh each time, "Go" would grow from race to race: 100 gives 135, then 135 would give 182.
  if (countdownSize_ == 0) countdownSize_ = widget.fontSize();
  widget.SetText(text);
  const CountdownLook look = CountdownLookFor(text);
  widget.SetColor(look.color);
  widget.SetFontSize(static_cast<int>(static_cast<float>(countdownSize_) * look.size + 0.5f));
  widget.gameObject().SetActive(on);
}

void RaceUiBridge::SetSettingsInteractable(bool on) {
  if (controller && controller->settingsBtn) controller->settingsBtn->SetInteractable(on);
}

void RaceUiBridge::SetFishButton(bool on) {
  if (controller) controller->ShowFishBtn(on);
}

void RaceUiBridge::SetCoinsText(const std::string& text) {
  if (controller && controller->coinsTxt) controller->coinsTxt->SetText(text);
}

void RaceUiBridge::HideStars() {
  if (controller) controller->HideStars();
}

void RaceUiBridge::ShowStoredKeys() {
  if (controller) controller->ShowStoredKeys();
}

void RaceUiBridge::FadeInGame() {
  if (controller) controller->FadeInGame();
}

void RaceUiBridge::FadeOutGame() {
  if (controller) controller->FadeOutGame();
}

void RaceUiBridge::ShowPageFun(race::RacePage page, float delay) {
  if (controller) controller->ShowPage(race::PageIndex(page), delay);
}

void RaceUiBridge::ShowScores() {
  if (controller) controller->StartRoutine("ShowScores", controller->ShowScores());
}

void RaceUiBridge::CollectAKey(int slot) {
  if (controller) controller->StartRoutine("CollectAKey", controller->CollectAKey(slot));
}

void RaceUiBridge::CollectCoin() {
  if (!controller) return;
  controller->StartRoutine("CollectCoin", controller->CollectCoin());
  // The text is punched at once, separately from the routine started above.
  if (controller->coinsTxt) Punch(&controller->coinsTxt->gameObject(), 0.35f);
}

void RaceUiBridge::SetCompletePageButtons(const race::CompletePageButtons& b) {
  if (!controller) return;
  // Pointers to the controller's references are paired with their flags, so a button the page
  // lacks is skipped in the loop.
  const std::pair<eng::Ref<eng::GameObject>*, bool> buttons[] = {
      {&controller->bossLvlBtn, b.bossLvlBtn},
      {&controller->chestBtn, b.chestBtn},
      {&controller->x2coinsBtn, b.x2coinsBtn},
      {&controller->x2SkipBtn, b.x2SkipBtn},
      {&controller->watchVidBtnLc, b.watchVidBtnLc}};
  for (const auto& [button, on] : buttons)
    if (*button) (*button)->SetActive(on);
}

// Writes a static of the handler base, so it works without a controller.
void RaceUiBridge::SetStarsCollected(int stars) { BaseGame::UIHandlerBase::starsCollected = stars; }

void RaceUiBridge::OfferRating() {
  // The cast gives null for an empty reference as well as for another kind of controller, so one
  // test covers both.
  if (auto* race = dynamic_cast<BaseGame::UiHandler*>(controller.Get())) race->OfferRating();
}

void RaceUiBridge::PromiseRaceCoins() {
  if (controller) controller->PromiseRaceCoins();
}

void RaceUiBridge::RaceWon() {
  if (auto* race = dynamic_cast<BaseGame::UiHandler*>(controller.Get())) race->KeepWin();
}

}  // namespace scenes
