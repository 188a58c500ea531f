#pragma once
// AutoDestroy: removes its own object `duration` game seconds after it first runs (generated
// balls, effect copies).

#include "engine/core/Component.h"

namespace race {

class AutoDestroy : public eng::ComponentT<AutoDestroy> {
 public:
  float duration = 5;

  void OnStart() override;
};

}  // namespace race
