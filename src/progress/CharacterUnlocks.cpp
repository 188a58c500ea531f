#include "progress/CharacterUnlocks.h"

#include <algorithm>

#include "progress/GameEnums.h"
#include "progress/PreferenceFlags.h"

std::vector<bool> CharacterUnlocks::Read() {
  const int size = std::max(totalUpgrades, 1);
  std::vector<bool> flags = PreferenceFlags::GetFlagArray(GameEnums::charactersBought, false, size);
  // An update may have added characters (shorter array) or a roster may have shrunk (longer
  // array): keep what was bought either way and only ever grow.
  if (static_cast<int>(flags.size()) < size) flags.resize(static_cast<std::size_t>(size), false);
  flags[0] = true;
  return flags;
}

bool CharacterUnlocks::Store(const std::vector<bool>& flags) {
  return PreferenceFlags::SetFlagArray(GameEnums::charactersBought, flags);
}

bool CharacterUnlocks::IsUnlocked(const std::vector<bool>& flags, int index) {
  return index >= 0 && index < static_cast<int>(flags.size()) &&
         flags[static_cast<std::size_t>(index)];
}
