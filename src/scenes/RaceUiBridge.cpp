#include "scenes/RaceUiBridge.h"

#include "engine/tween/Tween.h"
#include "race/GameManager.h"
#include "race/Timer.h"

namespace scenes {
namespace {

void Punch(eng::GameObject* obj, float amount) {
  if (!obj) return;
  eng::Tween::Kill(obj->transform(), true);
  eng::Tween::PunchScale(obj->transform(), glm::vec3(amount), 0.35f, 6, 0.6f);
}

// A switchable object of a page by name (the result pages' buttons), or null.
eng::GameObject* PageChild(const BaseGame::UIHandlerBase& c, int page, const char* name) {
  if (page < 0 || page >= static_cast<int>(c.pages.size()) || !c.pages[page]) return nullptr;
  return c.pages[page]->FindPath(name);
}

}  // namespace

void RaceUiBridge::SetLevelText(const std::string& text) {
  if (!controller) return;
  if (controller->levelTxt) controller->levelTxt->SetText(text);
  if (controller->lcLevelNumTxt) controller->lcLevelNumTxt->SetText(text);
}

void RaceUiBridge::SetCountdown(const std::string& text, bool on) {
  if (!controller || !controller->countdownTimer) return;
  controller->countdownTimer->SetText(text);
  controller->countdownTimer->gameObject().SetActive(on);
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

void RaceUiBridge::ShowPageFun(int page, float delay) {
  if (controller) controller->ShowPage(page, delay);
}

void RaceUiBridge::ShowScores() {
  if (!controller) return;
  auto& fields = controller->textfields;
  const auto set = [&fields](std::size_t i, const std::string& text) {
    if (i < fields.size() && fields[i]) fields[i]->SetText(text);
  };
  set(2, std::to_string(BaseGame::GameManager::coinsCollected));
  set(3, std::to_string(BaseGame::Timer::TimeSpent()) + " Sec");
  const int stars = BaseGame::UIHandlerBase::starsCollected;
  for (int i = 0; i < static_cast<int>(controller->stars.size()); ++i) {
    if (!controller->stars[i]) continue;
    controller->stars[i]->SetActive(i < stars);
    if (i < stars) Punch(controller->stars[i].Get(), 0.4f);
  }
}

void RaceUiBridge::CollectAKey(int slot) {
  if (!controller || slot < 0 || slot >= static_cast<int>(controller->keys.size())) return;
  if (eng::GameObject* key = controller->keys[slot].Get()) {
    key->SetActive(true);
    Punch(key, 0.8f);
  }
}

void RaceUiBridge::CollectCoin() {
  if (controller && controller->coinsTxt) Punch(&controller->coinsTxt->gameObject(), 0.35f);
}

void RaceUiBridge::SetCompletePageButtons(const race::CompletePageButtons& b) {
  if (!controller) return;
  const std::pair<const char*, bool> buttons[] = {{"bossLvlBtn", b.bossLvlBtn},
                                                  {"chestBtn", b.chestBtn},
                                                  {"x2coinsBtn", b.x2coinsBtn},
                                                  {"x2SkipBtn", b.x2SkipBtn},
                                                  {"watchVidBtnLc", b.watchVidBtnLc}};
  for (const auto& [name, on] : buttons) {
    if (eng::GameObject* obj = PageChild(*controller, 2, name)) obj->SetActive(on);
  }
}

void RaceUiBridge::SetStarsCollected(int stars) { BaseGame::UIHandlerBase::starsCollected = stars; }

}  // namespace scenes
