#pragma once
// Puts the race track of the level being raced (the one its theme names) in the sound manager's
// track 0, before the manager starts its music. Sits on the manager's object, ahead of it: the
// race controller, created first in the race scene, has fielded the level by then.

#include <string>

#include "engine/core/Component.h"

class RaceTrackPicker : public eng::ComponentT<RaceTrackPicker> {
 public:
  void OnCreate() override;
  /// The track the fielded level names; "" without a fielded level.
  static std::string FieldedLevelTrack();
};
