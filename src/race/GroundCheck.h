#pragma once
// GroundCheck: the user's runner's ground probe — grounded, speed and re-armed jumps — and the
// upkeep of its place badge.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace race {

class Player;

class GroundCheck : public eng::ComponentT<GroundCheck> {
 public:
  eng::Ref<Player> _player;
  eng::Ref<eng::Transform> pointer;  // the place badge

  void OnFixedStep() override;
  /// The probe itself, whatever the race state (the race's first frame, before any step).
  void Probe();
  /// Marks the runner grounded after a reset.
  void placeAtSafePlace();
};

/// Turns a badge to the main camera and shows it exactly while the race runs.
void UpkeepBadge(eng::Transform* pointer);

}  // namespace race
