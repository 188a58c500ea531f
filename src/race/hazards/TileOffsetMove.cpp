/*
 * Accumulates scaled frame time into an offset and writes it to the shared material.
 */
#include "race/hazards/TileOffsetMove.h"

#include "engine/render/Material.h"
#include "engine/time/Time.h"

namespace race {

void TileOffsetMove::OnUpdate() {
  offsetChange += eng::Time::deltaTime() * speed;
  if (thisMat) thisMat->mainTextureOffset = {offsetChange, 0.0f};
}

}  // namespace race
