#pragma once
// The race scene's three tutorial panels (a card with a headline and a hint over a tapping hand),
// built for the tutorial handler, which only switches and animates them.

#include "engine/core/GameObject.h"
#include "race/HelpHandler.h"

namespace scenes {

/// Builds the panels under `hud` (a full-screen page of the race canvas), switched off, and lists
/// them in `help.helps`.
void BuildTutorialPanels(race::HelpHandler& help, eng::GameObject& hud);

}  // namespace scenes
