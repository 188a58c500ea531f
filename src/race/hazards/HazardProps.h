#pragma once
// The level-file prop types of the hazards and moving props: "barrel", "spikes", "spikeBall",
// "ballGenerator", "laser", "dangerZone", "sweeper", "scroller", "helpBarrier" and "moving" (any
// other prop type set in motion). docs/level_format.md lists their fields.

#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"

namespace race {

/// Registers the hazard prop builders with PropFactory (call once, next to the built-in props).
void RegisterHazardProps();

/// Adds the motion components an entry asks for ("pingPong", "rotate", "pulse", "scroll",
/// "life") to `obj`. Solid moving objects get a kinematic body so they push what they meet.
void ApplyPropMotions(const nlohmann::json& entry, eng::GameObject& obj);

}  // namespace race
