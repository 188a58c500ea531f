#pragma once
// Copies of the race's effect templates (coin sparkle, blast, spawn): placed, switched on so
// their particles play, and removed after their lifetime.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace race {

/// Places a copy of `effectTemplate` at `position` and removes it after `lifetime` seconds
/// (0: the copy stays). A null template does nothing. Returns the copy.
eng::GameObject* SpawnEffect(const eng::GameObject* effectTemplate, const glm::vec3& position,
                             float lifetime);

}  // namespace race
