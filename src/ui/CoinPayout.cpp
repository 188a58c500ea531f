#include "ui/CoinPayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/StoreManager.h"

int CoinPayout::Schedule(int coins, bool toastEnable, float delay) {
  if (!instance_) {
    eng::GameObject& holder = eng::GameObject::Create("CoinPayout");
    eng::DontDestroyOnLoad(holder);
    instance_ = &holder.AddComponent<CoinPayout>();
  }
  CoinPayout& payer = *instance_;
  const int id = nextId_++;
  payer.promised_.push_back({id, coins, toastEnable});
  payer.StoreOnTheWay();
  payer.StartRoutine("Pay", payer.Pay(id, delay));
  return id;
}

void CoinPayout::PayAfter(int id, float delay) {
  // The earlier of the two waits pays; the later finds the payment gone.
  if (instance_) instance_->StartRoutine("Pay", instance_->Pay(id, delay));
}

int CoinPayout::Pending() { return instance_ ? static_cast<int>(instance_->promised_.size()) : 0; }

void CoinPayout::PayLeftovers() {
  if (instance_ && !instance_->promised_.empty()) return;  // this run's own, still flying
  const int left = eng::Prefs::GetInt(kOnTheWayKey, 0);
  if (left == 0) return;
  eng::Log::Info("coins left on their way by the last run: {}", left);
  // Cleared before the payment: an app ended between the two loses them rather than paying twice.
  eng::Prefs::SetInt(kOnTheWayKey, 0);
  if (left > 0) StoreManager::AddCoins(left, false);
}

void CoinPayout::OnApplicationPause(bool paused) {
  if (!paused) return;
  // Each payment is taken off the list before it is made, so the flight landing later pays
  // nothing more.
  while (!promised_.empty()) PayOut(promised_.front().id);
}

void CoinPayout::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

eng::Routine CoinPayout::Pay(int id, float delay) {
  co_await eng::WaitSeconds(delay);
  PayOut(id);
}

void CoinPayout::PayOut(int id) {
  auto it = std::find_if(promised_.begin(), promised_.end(),
                         [id](const Promise& p) { return p.id == id; });
  if (it == promised_.end()) return;  // already paid when the app left the screen
  const Promise promise = *it;
  promised_.erase(it);
  StoreOnTheWay();
  StoreManager::AddCoins(promise.coins, promise.toastEnable);
}

void CoinPayout::StoreOnTheWay() const {
  long long total = 0;
  for (const Promise& p : promised_) total += std::max(p.coins, 0);
  eng::Prefs::SetInt(kOnTheWayKey, static_cast<int>(std::min<long long>(total, 1 << 30)));
}
