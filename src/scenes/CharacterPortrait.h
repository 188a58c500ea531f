#pragma once
// A character's portrait on the pages: the front view of its model drawn with flat shapes (the
// same pieces as the 3D runner), and a component that turns it to and fro as if on a stand.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "race/CharacterRoster.h"

namespace scenes {

/// The portrait (named "Portrait") centred at `pos` under `parent`, `height` pixels tall.
eng::GameObject& BuildPortrait(eng::GameObject& parent, const race::CharacterDef& def,
                               glm::vec2 pos, float height);

/// Turns a portrait about its upright axis: every piece moves and narrows with the angle.
class PortraitTurn : public eng::ComponentT<PortraitTurn> {
 public:
  struct Piece {
    eng::Ref<eng::Transform> transform;
    glm::vec3 centre{0.0f};  // pixels; z toward the viewer
    glm::vec2 size{0.0f};    // pixels, facing the viewer
    float depth = 0;         // pixels
  };
  std::vector<Piece> pieces;
  /// Largest turn either way, degrees, and the time of one swing there and back, seconds.
  float amplitude = 35;
  float period = 4;

  void OnUpdate() override;
  /// Poses every piece for a turn of `degrees`.
  void Pose(float degrees);

 private:
  float time_ = 0;
};

}  // namespace scenes
