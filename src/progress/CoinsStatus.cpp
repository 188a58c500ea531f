/*
 * Shows the wallet total on a text widget: enabling subscribes updateCoins to the wallet's event,
 * then draws at once, since the event does not replay earlier changes.
 */
#include "progress/CoinsStatus.h"

#include <string>

#include "engine/core/GameObject.h"
#include "progress/StoreManager.h"

void CoinsStatus::OnEnable() {
  StoreManager::coinsUpdatedEvent += CoinsUpdateStatus::Bind(this, &CoinsStatus::updateCoins);
  if (!txt) txt = GetComponentInChildren<eng::ui::Text>(true);
  updateCoins();
}

void CoinsStatus::updateCoins() {
  if (txt) txt->SetText("+" + std::to_string(StoreManager::GetCoins()));
}

void CoinsStatus::Disable() {
  StoreManager::coinsUpdatedEvent -= CoinsUpdateStatus::Bind(this, &CoinsStatus::updateCoins);
}
