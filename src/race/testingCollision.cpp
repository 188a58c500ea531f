/*
 * Logs a fixed error line whenever a collision begins.
 */
#include "race/testingCollision.h"

#include "engine/core/Log.h"

namespace race {

void testingCollision::OnCollisionEnter(const eng::Collision&) { eng::Log::Error("{}", kLine); }

}  // namespace race
