/*
 * Reads a stored int and forces it into the range a small table holds for its key; a key outside
 * the table passes through, and the corrected value is not written back.
 */
#include "progress/StoredInts.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "progress/GameEnums.h"

namespace {

struct Range {
  std::string_view key;
  int min, max;
};

bool Lookup(const std::string& key, int& min, int& max) {
  const Range ranges[] = {
      {GameEnums::totalCoins, 0, INT_MAX},
      {GameEnums::levelsCompleted, 1, StoredInts::kMaxLevelCounter},
      {GameEnums::keysCollected, 0, StoredInts::kMaxKeys},
      {GameEnums::bestScore, 0, INT_MAX},
  };
  for (const Range& r : ranges) {
    if (r.key != key) continue;
    min = r.min;
    max = r.max;
    return true;
  }
  return false;
}

}  // namespace

int StoredInts::Read(const std::string& key, int def) {
  const int stored = eng::Prefs::GetInt(key, def);
  int min = INT_MIN, max = INT_MAX;
  if (!Lookup(key, min, max)) return stored;
  // The default is clamped too: an absent level counter read with a default of 0 comes back as 1,
  // with the warning.
  const int value = std::clamp(stored, min, max);
  if (value != stored)
    eng::Log::Warning("stored {} = {} is out of range; using {}", key, stored, value);
  return value;
}
