#pragma once
// Reads of the stored ints whose valid range the game knows (coins, level counter, keys, best
// score), clamped to that range: an edited or damaged save never puts an absurd value into the
// game's arithmetic.

#include <string>

class StoredInts {
 public:
  /// The stored int under `key` (or `def` when absent), clamped to the key's valid range;
  /// keys without a known range are returned as stored.
  static int Read(const std::string& key, int def);

  /// Highest level counter a save may hold; the scenes clamp further to the levels present.
  static constexpr int kMaxLevelCounter = 10000;
  static constexpr int kMaxKeys = 3;
};
