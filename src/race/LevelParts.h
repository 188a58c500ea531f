#pragma once
// Small builders of level geometry shared by the loader and the prop builders: coloured boxes
// with or without colliders, and trigger volumes.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace race {

/// A box of `size` centred at `localCenter` under `parent`, drawn in `color` (alpha 0: unseen),
/// solid on `layer` when `solid`.
eng::GameObject& MakeBox(eng::GameObject& parent, const std::string& name, glm::vec3 localCenter,
                         glm::vec3 size, glm::vec4 color, int layer, bool solid);
/// An unseen trigger box on the "Ignore Raycast" layer (probes do not stand on it).
eng::GameObject& MakeTrigger(eng::GameObject& parent, const std::string& name,
                             glm::vec3 localCenter, glm::vec3 size);
/// A mesh-only primitive for dressing.
eng::GameObject& MakeDecor(eng::GameObject& parent, const std::string& name, int primitive,
                           glm::vec3 localPos, glm::vec3 scale, glm::vec4 color);

/// Registers the built-in prop types: "step", "block", "trigger", "coin", "spring", "decor".
void RegisterBuiltinProps();

}  // namespace race
