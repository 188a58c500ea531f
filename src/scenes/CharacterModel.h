#pragma once
// Builds a character's runner model from its roster entry: the shared jointed body in the
// character's proportions and palette, the face, and the authored parts on the joints. The
// runner animator poses it like every other runner. The same list of pieces draws the
// character's portrait on the pages.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "race/CharacterRoster.h"

namespace scenes {

/// One primitive of a character model on a joint of the runner rig (rest pose, model units).
struct ModelPiece {
  /// Drawing order of a portrait: back pieces, the body, the head, the accessories, the face.
  enum class Layer { Back, Body, Head, Accessory, Face };
  std::string joint;
  const char* name = "Piece";
  eng::PrimitiveType shape = eng::PrimitiveType::Sphere;
  glm::vec3 pos{0.0f}, scale{1.0f}, rot{0.0f};
  glm::vec4 colour{1.0f};
  Layer layer = Layer::Body;
};

/// Every piece of the character's model, in building order.
std::vector<ModelPiece> ModelPieces(const race::CharacterDef& def);
/// The rest position of a rig joint ("hips", "head", ...) in model units above the feet.
glm::vec3 JointRestPosition(const std::string& joint);

/// The jointed model ("Model", with the runner animator) under `parent`.
eng::GameObject& BuildCharacterModel(eng::GameObject& parent, const race::CharacterDef& def);

/// The primitive a roster shape is drawn with.
eng::PrimitiveType PrimitiveOf(race::CharacterPart::Shape shape);

}  // namespace scenes
