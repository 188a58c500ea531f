#pragma once
// Builds the race's runners from primitives: a root with Player, a physical body with its
// collision handlers and ground or hole probe, a jointed model with a face driven by the runner
// animator, a knock-out ragdoll template and the place badge above the head.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/image/Sprite.h"
#include "race/CharacterRoster.h"

namespace race {
class Player;
}

namespace scenes {

struct RunnerLook {
  glm::vec4 shirt{0.18f, 0.55f, 1.0f, 1.0f};  // body and cap
  glm::vec4 shorts{0.12f, 0.20f, 0.45f, 1.0f};
  glm::vec4 skin{1.0f, 0.84f, 0.66f, 1.0f};
  glm::vec4 shoes{0.15f, 0.15f, 0.18f, 1.0f};
};

struct RunnerSpec {
  std::string name = "Player";
  bool isAi = false;
  float speed = 2.4f;
  RunnerLook look;
  glm::vec3 position{0.0f};
  eng::SpriteRef badge;  // the badge's starting background
  /// The user's runner: one model per character (the selected one races); empty: `look`.
  std::vector<race::CharacterDef> characters;
};

/// The body's collider height and how far its origin sits above the feet.
inline constexpr float kBodyHeight = 0.9f;
inline constexpr float kBodyRise = 0.25f;
/// The model's scale: a runner stands about 1.05 units tall.
inline constexpr float kModelScale = 0.55f;

/// Builds a runner (a scene root) and returns its Player.
race::Player& BuildRunner(const RunnerSpec& spec);

/// The place badge's background: gold for first place, silver for the others.
eng::SpriteRef RankBadge(bool gold);

/// Colours of the user's runner and of the computer runners, in fielding order.
RunnerLook UserLook();
RunnerLook AiLook(int index);

}  // namespace scenes
