#pragma once
// The stored set of unlocked characters ("vehicleBought", one flag per character) read the same
// way everywhere: never shorter than the roster, every stored flag kept, character 0 unlocked.

#include <vector>

class CharacterUnlocks {
 public:
  /// Number of characters on the character page (set from its entries when it is created).
  static inline int totalUpgrades = 14;

  /// The stored flags with the default of `totalUpgrades` false flags, grown to at least
  /// `totalUpgrades` (flags of characters beyond the roster are kept), flag 0 true.
  static std::vector<bool> Read();
  /// Stores `flags` as the flag array.
  static bool Store(const std::vector<bool>& flags);
  /// Whether character `index` is unlocked in `flags` (false outside the array).
  static bool IsUnlocked(const std::vector<bool>& flags, int index);
  /// Process start values (tests).
  static void ResetState() { totalUpgrades = 14; }
};
