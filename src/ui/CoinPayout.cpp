#include "ui/CoinPayout.h"

#include "engine/core/GameObject.h"
#include "progress/StoreManager.h"

void CoinPayout::Schedule(int coins, bool toastEnable, float delay) {
  if (!instance_) {
    eng::GameObject& holder = eng::GameObject::Create("CoinPayout");
    eng::DontDestroyOnLoad(holder);
    instance_ = &holder.AddComponent<CoinPayout>();
  }
  ++instance_->pending_;
  instance_->StartRoutine("Pay", instance_->Pay(coins, toastEnable, delay));
}

int CoinPayout::Pending() { return instance_ ? instance_->pending_ : 0; }

void CoinPayout::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

eng::Routine CoinPayout::Pay(int coins, bool toastEnable, float delay) {
  co_await eng::WaitSeconds(delay);
  --pending_;
  StoreManager::AddCoins(coins, toastEnable);
}
