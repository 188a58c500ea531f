#pragma once
// TileOffsetMove: scrolls a material's main texture along its first axis at `speed` texture
// units per second of game time (belts, water, lava).

#include <memory>

#include "engine/core/Component.h"

namespace eng {
struct Material;
}

namespace race {

class TileOffsetMove : public eng::ComponentT<TileOffsetMove> {
 public:
  std::shared_ptr<eng::Material> thisMat;  // shared by every renderer that should scroll with it
  float offsetChange = 0;
  float speed = 0;

  void OnUpdate() override;
};

}  // namespace race
