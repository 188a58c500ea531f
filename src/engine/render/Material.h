#pragma once
// What a mesh looks like: colour, an optional texture with offset and tiling (scrolling belts),
// and the switches the renderer honours (unlit emissive, alpha blending, casting shadows).

#include <memory>

#include <glm/glm.hpp>

#include "engine/image/Sprite.h"

namespace eng {

struct Material {
  glm::vec4 color{1.0f};
  std::shared_ptr<const Image> mainTexture;  // multiplied with `color`; null: colour only
  glm::vec2 mainTextureOffset{0.0f};         // added to the mesh UVs after tiling
  glm::vec2 mainTextureScale{1.0f};          // tiling
  bool emissive = false;                     // drawn at full colour, unlit and without shadow
  bool transparent = false;                  // alpha blended, sorted back to front, no depth writes
  bool castShadows = true;
  bool receiveShadows = true;
  float specular = 0.25f;  // strength of a soft highlight (0: matte)

  static std::shared_ptr<Material> Colored(glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
  }
};

}  // namespace eng
