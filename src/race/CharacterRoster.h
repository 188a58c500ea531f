#pragma once
// The playable characters as authored in content/characters.json: a name, a palette, the
// proportions of the shared jointed body and the primitives (hats, hair, accessories) on its
// joints. The race builds runner models from it and the pages draw portraits from the same data.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace race {

/// One primitive on a joint of the runner rig.
struct CharacterPart {
  enum class Shape { Sphere, Box, Capsule, Cylinder, Cone };
  std::string joint = "head";  // hips, torso, head, armL, armR, legL, legR
  Shape shape = Shape::Sphere;
  glm::vec3 pos{0.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 rot{0.0f};  // degrees
  std::string colour = "main";
};

struct CharacterDef {
  std::string name;
  glm::vec4 main{0.18f, 0.55f, 1.0f, 1}, trim{0.12f, 0.2f, 0.45f, 1}, skin{1.0f, 0.84f, 0.66f, 1},
      shoes{0.15f, 0.15f, 0.18f, 1}, hat{0.18f, 0.55f, 1.0f, 1}, extra{1, 1, 1, 1};
  CharacterPart::Shape chest = CharacterPart::Shape::Capsule;
  glm::vec3 chestScale{0.5f, 0.3f, 0.38f};
  glm::vec3 chestPos{0, 0.3f, 0};
  float head = 0.56f;  // diameter of the head ball
  glm::vec3 armScale{0.16f, 0.26f, 0.16f};
  glm::vec3 legScale{0.2f, 0.4f, 0.2f};
  std::vector<CharacterPart> parts;

  /// The colour of a palette slot ("main", "trim", "skin", "shoes", "hat", "extra").
  glm::vec4 Colour(const std::string& slot) const;
};

class CharacterRoster {
 public:
  /// Parses the roster text; malformed entries are skipped with a line in `errors`.
  static std::vector<CharacterDef> Parse(const std::string& text, std::vector<std::string>& errors);
  /// The roster of the content folder ("characters.json"); a single default character when the
  /// file is missing or unreadable, so a race always has a runner.
  static std::vector<CharacterDef> Load();
  /// "#rrggbb" as a colour; `fallback` when the text is not one.
  static glm::vec4 ParseColour(const std::string& text, glm::vec4 fallback);
};

}  // namespace race
