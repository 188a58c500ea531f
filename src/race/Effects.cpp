/*
 * Moves the copy into place before switching it on, so its particles do not start at the
 * template's position; removal is timed only for a positive lifetime.
 */
#include "race/Effects.h"

namespace race {

eng::GameObject* SpawnEffect(const eng::GameObject* effectTemplate, const glm::vec3& position,
                             float lifetime) {
  if (!effectTemplate) return nullptr;
  eng::GameObject& copy = eng::Instantiate(*effectTemplate, nullptr);
  copy.transform().SetPosition(position);
  copy.SetActive(true);
  if (lifetime > 0) eng::Destroy(&copy, lifetime);
  return &copy;
}

}  // namespace race
