#pragma once
// The bright backdrop of the scenes around the race: a sky gradient (one quad), soft clouds and
// floating coins and stars.

#include "engine/core/GameObject.h"

namespace scenes {

/// A full-screen backdrop canvas drawn below everything else.
eng::GameObject& BuildBackdrop(const char* name);
/// The podium illustration: three blocks (2, 1, 3) with a trophy over the winner.
eng::GameObject& BuildPodium(eng::GameObject& parent, glm::vec2 pos, float scale);
/// The game's title in two lines with an outline.
eng::GameObject& BuildLogo(eng::GameObject& parent, glm::vec2 pos);

}  // namespace scenes
