/*
 * Builds a level's layout onto the slot's own object when first asked, then applies the scene's
 * dressing if there is any.
 */
#include "race/LevelSlot.h"

#include "race/LevelLoader.h"

namespace race {

void LevelSlot::Build() {
  if (built_ || !levels || index >= levels->size()) return;
  // Set first, so a call made during the build returns at once.
  built_ = true;
  const LevelData& data = (*levels)[index];
  BuildLevelLayoutInto(data, gameObject());
  if (dress) dress(gameObject(), data);
}

void EnsureLayoutBuilt(eng::GameObject& entry) {
  if (auto* slot = entry.GetComponent<LevelSlot>()) slot->Build();
}

}  // namespace race
