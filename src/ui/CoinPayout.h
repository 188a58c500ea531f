#pragma once
// Coins promised by a reward that are paid a moment later, when their flight has landed. The
// payment runs on an object of its own that is kept across scene loads, so a page or offer that
// is switched off (or a scene that reloads) in the meantime cannot lose it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"

class CoinPayout : public eng::ComponentT<CoinPayout> {
 public:
  /// `StoreManager::AddCoins(coins, toastEnable)` after `delay` seconds of game time.
  static void Schedule(int coins, bool toastEnable, float delay);
  /// Payments scheduled and not yet made.
  static int Pending();

  void OnDestroy() override;
  /// Process start values (the payer dies with its engine).
  static void ResetState() { instance_.Reset(); }

 private:
  eng::Routine Pay(int coins, bool toastEnable, float delay);
  static inline eng::Ref<CoinPayout> instance_;
  int pending_ = 0;
};
