/*
 * Schedules its own object's removal at start, with duration as the delay.
 */
#include "race/hazards/AutoDestroy.h"

#include "engine/core/GameObject.h"

namespace race {

void AutoDestroy::OnStart() { eng::Destroy(&gameObject(), duration); }

}  // namespace race
