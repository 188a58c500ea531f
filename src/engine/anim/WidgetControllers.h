#pragma once
// Small ready-made controllers for page widgets: the full-screen fade, chests, on/off toggles and
// pop-in (stars, counters).

#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace eng {

/// Full-screen fade on the AlphaTarget of the animator's own object. Triggers "in" and "out";
/// states "in" (default: alpha 1 → 0, so enabling it fades the game in) and "out" (0 → 1).
std::shared_ptr<const AnimatorController> FadeScreenController(float seconds = 0.5f);

/// Chest model: bool "OpenIt", trigger "Close"; states "Closed" (default) and "Open". The child
/// "Lid" (hinged at its back edge) swings open about X to kChestLidOpenDegrees and the chest
/// gives a little hop; "Close" or "OpenIt" false shuts it.
inline constexpr float kChestLidOpenDegrees = -110.0f;
std::shared_ptr<const AnimatorController> ChestController();

/// On/off switch: bool "isOn"; states "Off" (default) and "On". The child "Knob" slides between
/// local x = -knobTravel (off) and +knobTravel (on).
std::shared_ptr<const AnimatorController> ToggleController(float knobTravel = 40.0f);
/// The same, and the child `fillPath` (the "on" colour over the track) grows in when on and
/// shrinks away when off.
std::shared_ptr<const AnimatorController> ToggleController(float knobTravel,
                                                           const std::string& fillPath);

/// Punch-in: one state "Punch" in which the object's local scale slams in from `from`, dips
/// below 1, rebounds a little and settles at 1. Enabling the animator again replays it.
std::shared_ptr<const AnimatorController> PunchInController(float seconds = 0.45f,
                                                            float from = 1.8f);

/// Pop-in: one state "Pop" in which the object's local scale grows from 0 past 1.25 to 1 and
/// holds. Enabling the animator (or its object) again replays it.
std::shared_ptr<const AnimatorController> PopInController(float seconds = 0.4f);

}  // namespace eng
