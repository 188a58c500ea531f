#include "progress/StoreManager.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/GameEnums.h"
#include "progress/StoredInts.h"

namespace {
// Below zero is stored as 0; beyond the 32-bit range the wallet holds at its maximum rather
// than wrapping round to a negative total (which the clamp would turn into an empty wallet).
int ClampedSum(std::int64_t sum) {
  if (sum < 0) return 0;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(sum);
}

void Notify() {
  if (StoreManager::coinsUpdatedEvent.HasSubscribers()) StoreManager::coinsUpdatedEvent.Invoke();
}
}  // namespace

int StoreManager::GetCoins() {
  totalCoins = StoredInts::Read(GameEnums::totalCoins, totalCoins);
  return totalCoins;
}

void StoreManager::AddCoins(int _coins, bool /*toastEnable*/) {
  const int total = GetCoins();
  totalCoins = ClampedSum(static_cast<std::int64_t>(total) + _coins);
  eng::Prefs::SetInt(GameEnums::totalCoins, totalCoins);
  Notify();
  eng::Log::Error("-->> AddCoins {}", _coins);
}

void StoreManager::Credit(int _coins) {
  const int total = GetCoins();
  totalCoins = ClampedSum(static_cast<std::int64_t>(total) + _coins);
  eng::Prefs::SetInt(GameEnums::totalCoins, totalCoins);
  eng::Log::Error("-->> AddCoins {}", _coins);
}

void StoreManager::NotifyChanged() { Notify(); }

void StoreManager::DeductCoins(int coins) {
  totalCoins = ClampedSum(static_cast<std::int64_t>(totalCoins) - coins);
  eng::Prefs::SetInt(GameEnums::totalCoins, totalCoins);
  Notify();
}

void StoreManager::ResetState() {
  totalCoins = 0;
  coinsUpdatedEvent.Clear();
}
