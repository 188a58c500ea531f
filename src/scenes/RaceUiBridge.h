#pragma once
// RaceUiBridge: the race controller's view of the page controller. It sits on the controller's
// object and forwards the HUD texts, buttons, fades and page changes to UIHandlerBase.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/RaceUi.h"
#include "ui/UIHandlerBase.h"

namespace scenes {

/// How a countdown step is drawn: its colour and its size against the widget's own.
struct CountdownLook {
  glm::vec4 color{1.0f};
  float size = 1;
};
/// Each step its own colour; "Go" bigger than the numbers.
CountdownLook CountdownLookFor(const std::string& text);

class RaceUiBridge : public eng::ComponentT<RaceUiBridge>, public race::RaceUi {
 public:
  eng::Ref<BaseGame::UIHandlerBase> controller;

  bool IsBehaviour() const override { return false; }

  void SetLevelText(const std::string& text) override;
  void SetCountdown(const std::string& text, bool on) override;
  void SetSettingsInteractable(bool on) override;
  void SetFishButton(bool on) override;
  void SetCoinsText(const std::string& text) override;
  void HideStars() override;
  void ShowStoredKeys() override;
  void FadeInGame() override;
  void FadeOutGame() override;
  void ShowPageFun(race::RacePage page, float delay) override;
  void ShowScores() override;
  void CollectAKey(int slot) override;
  void CollectCoin() override;
  void SetCompletePageButtons(const race::CompletePageButtons& buttons) override;
  void SetStarsCollected(int stars) override;
  void OfferRating() override;
  void RaceWon() override;
  void PromiseRaceCoins() override;

 private:
  int countdownSize_ = 0;  // the countdown widget's authored font size
};

}  // namespace scenes
