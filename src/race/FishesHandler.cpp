/*
 * Enabling the unlock page's instance hides all models, then shows the one on offer from freshly
 * read flags; other instances leave their models alone.
 */
#include "race/FishesHandler.h"

#include "progress/CharacterUnlocks.h"

namespace race {

int FishesHandler::FirstLocked() {
  const std::vector<bool> flags = CharacterUnlocks::Read();
  for (int i = 0; i < CharacterUnlocks::totalUpgrades; ++i)
    if (!CharacterUnlocks::IsUnlocked(flags, i)) return i;
  return -1;
}

void FishesHandler::OnEnable() {
  if (!fishUnlockPage) return;
  for (auto& fish : fishes)
    if (fish) fish->SetActive(false);
  const int offer = FirstLocked();
  // Nothing is shown when all are unlocked (-1) or the offer has no model.
  if (offer >= 0 && offer < static_cast<int>(fishes.size()) && fishes[offer])
    fishes[offer]->SetActive(true);
}

}  // namespace race
