#pragma once
// The look around a level layout: its sky and fog (applied while the layout is switched on),
// water far below the course and the floating scenery of its theme for depth.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "race/LevelData.h"

namespace scenes {

/// Sets the scene's sky and fog colours when its layout is switched on.
class LevelLook : public eng::ComponentT<LevelLook> {
 public:
  glm::vec3 skyTop{0.23f, 0.53f, 1.0f};
  glm::vec3 skyHorizon{0.74f, 0.88f, 1.0f};
  glm::vec3 fogColor{0.81f, 0.91f, 1.0f};
  float fogStart = 45;
  float fogEnd = 170;
  void OnEnable() override;
};

/// Adds the LevelLook and the scenery of `data`'s theme to a built layout.
void DressLayout(eng::GameObject& layout, const race::LevelData& data);

}  // namespace scenes
