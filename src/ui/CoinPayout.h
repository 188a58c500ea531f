#pragma once
// Coins promised by a reward that are paid a moment later, when their flight has landed. The
// payment runs on an object of its own that is kept across scene loads, so a page or offer that
// is switched off (or a scene that reloads) in the meantime cannot lose it. An app sent to the
// background (which a phone may end there) is paid at once, and the coins still on their way are
// kept in the save data, so an app ended before they land gets them at its next start.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/seq/Routine.h"

class CoinPayout : public eng::ComponentT<CoinPayout> {
 public:
  /// Stored total of the coins promised and not yet paid.
  static constexpr const char* kOnTheWayKey = "coinsOnTheWay";

  /// `StoreManager::AddCoins(coins, toastEnable)` after `delay` seconds of game time; returns
  /// the payment's id.
  static int Schedule(int coins, bool toastEnable, float delay);
  /// Pays payment `id` after `delay` seconds instead, if that is sooner (and it is still due).
  static void PayAfter(int id, float delay);
  /// Payments scheduled and not yet made.
  static int Pending();
  /// Pays the coins a run that ended early left on their way (call once at start).
  static void PayLeftovers();

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  /// Process start values (the payer dies with its engine).
  static void ResetState() { instance_.Reset(); }

 private:
  struct Promise {
    int id;
    int coins;
    bool toastEnable;
  };
  eng::Routine Pay(int id, float delay);
  void PayOut(int id);
  void StoreOnTheWay() const;
  static inline eng::Ref<CoinPayout> instance_;
  std::vector<Promise> promised_;
  static inline int nextId_ = 0;  // ids never repeat within a run, whichever payer made them
};
