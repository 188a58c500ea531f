#pragma once
// The coin wallet: one stored total under "totalCoins" that never goes below 0, and the event
// that tells the coin counters to redraw. Everything is class-wide; no instance is needed.

#include "engine/core/Component.h"
#include "progress/CoinsUpdateStatus.h"

class StoreManager : public eng::ComponentT<StoreManager> {
 public:
  /// The last total read or written (0 at program start).
  static inline int totalCoins = 0;
  static inline CoinsUpdatedEvent coinsUpdatedEvent;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  /// Re-reads the stored total (the in-memory total as default), keeps and returns it.
  static int GetCoins();
  /// Re-reads, adds (clamped at 0), stores, notifies and logs. `toastEnable` has no effect.
  static void AddCoins(int _coins, bool toastEnable);
  /// As AddCoins, without raising the change event: a prize is safe in the store at once while
  /// the counters wait for its coins to land (NotifyChanged).
  static void Credit(int _coins);
  /// Raises the change event, so every coin counter redraws.
  static void NotifyChanged();
  /// Subtracts from the in-memory total without re-reading (clamped at 0), stores, notifies.
  static void DeductCoins(int coins);

  bool IsBehaviour() const override { return false; }
};
