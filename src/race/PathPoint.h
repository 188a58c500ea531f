#pragma once
// Marks a path object of a route; it has no fields and no behaviour.

#include "engine/core/Component.h"

namespace race {

class PathPoint : public eng::ComponentT<PathPoint> {
 public:
  bool IsBehaviour() const override { return false; }
};

}  // namespace race
