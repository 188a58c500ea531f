#pragma once
// The floating scenery of a level's theme: cheap primitives beside and below the route (islands,
// palms, ice, rock spires and embers, balloons) and the clouds above, all kept clear of the
// route itself so it always reads.

#include "engine/core/GameObject.h"
#include "race/LevelData.h"

namespace scenes {

/// Builds the scenery of `data`'s theme under `parent` along a course `length` long.
void BuildThemeScenery(eng::GameObject& parent, const race::LevelData& data, float length);

}  // namespace scenes
