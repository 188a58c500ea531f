#pragma once
// PathHoleCheck: a computer runner's probe for path below; over a gap it jumps once, and once
// more while still falling.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/Layers.h"

namespace race {

class Player;

class PathHoleCheck : public eng::ComponentT<PathHoleCheck> {
 public:
  eng::Ref<Player> _player;
  int jumped = 0;
  int _pathLayerMask = MaskOf(kStepLayer);
  bool isFailed = false;

  void OnFixedStep() override;
};

}  // namespace race
