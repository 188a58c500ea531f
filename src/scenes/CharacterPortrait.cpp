#include "scenes/CharacterPortrait.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BuiltOnFirstShow.h"
#include "scenes/CharacterModel.h"
#include "ui/PageBuilder.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;
using PB = PageBuilder;

// Feet at 0, the tallest hats near 2.7 model units.
constexpr float kModelSpan = 2.7f;

// Half extents of a primitive of scale `s` before any rotation.
glm::vec3 HalfExtents(PrimitiveType shape, glm::vec3 s) {
  switch (shape) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      return {s.x / 2, s.y, s.z / 2};
    default:
      return s / 2.0f;
  }
}

glm::mat3 RotationOf(glm::vec3 degrees) {
  glm::mat4 m(1.0f);
  m = glm::rotate(m, glm::radians(degrees.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(degrees.x), {1, 0, 0});
  return glm::mat3(m);
}

eng::SpriteRef SpriteFor(PrimitiveType shape) {
  switch (shape) {
    case PrimitiveType::Sphere:  // the circle sprite keeps its aspect; balls may be squashed
    case PrimitiveType::Capsule:
      return PB::Rounded(0.5f);
    case PrimitiveType::Cone:
      return PB::ShapeSprite(eng::SpriteShape::Triangle);
    default:
      return PB::Rounded(0.12f);
  }
}

// The pieces, laid out facing the viewer; `turn` learns each one to pose it.
void BuildPieces(GameObject& portrait, const race::CharacterDef& def, float height,
                 PortraitTurn& turn) {
  const float px = height / kModelSpan;
  std::vector<ModelPiece> pieces = ModelPieces(def);
  std::stable_sort(pieces.begin(), pieces.end(), [](const ModelPiece& a, const ModelPiece& b) {
    return static_cast<int>(a.layer) < static_cast<int>(b.layer);
  });
  for (const ModelPiece& p : pieces) {
    const glm::vec3 at = JointRestPosition(p.joint) + p.pos;
    // Tilts out of the picture plane change the outline; a roll stays a roll of the image.
    const glm::mat3 r = RotationOf(p.rot);
    const glm::vec3 e = HalfExtents(p.shape, p.scale);
    glm::vec3 extent(0.0f);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) extent[row] += std::fabs(r[col][row]) * e[col];
    bool pointsDown = false;
    if (p.shape == PrimitiveType::Cone) pointsDown = (r * glm::vec3(0, 1, 0)).y < -0.3f;
    const glm::vec2 size = glm::vec2(extent) * 2.0f * px;
    // The viewer faces the character: its left is the picture's right.
    const glm::vec3 centre{-at.x * px, (at.y - kModelSpan / 2) * px, at.z * px};
    auto& image =
        PB::AddImage(portrait, p.name, SpriteFor(p.shape), {centre.x, centre.y}, size, p.colour);
    image.SetPreserveAspect(false);
    image.SetRaycastTarget(false);
    const float roll = -p.rot.z + (pointsDown ? 180.0f : 0.0f);
    if (roll != 0) image.transform().SetLocalEulerAngles({0, 0, roll});
    turn.pieces.push_back({&image.transform(), centre, size, extent.z * 2.0f * px});
  }
}

}  // namespace

GameObject& BuildPortrait(GameObject& parent, const race::CharacterDef& def, glm::vec2 pos,
                          float height) {
  GameObject& portrait = GameObject::Create("Portrait", &parent);
  PB::Place(portrait, {0.5f, 0.5f}, pos, {height * 0.8f, height});
  auto& turn = portrait.AddComponent<PortraitTurn>();
  turn.SetEnabled(false);
  // Forty-odd portraits wait on the character and store pages: each is drawn from its pieces
  // only when first shown.
  portrait.AddComponent<BuiltOnFirstShow>().build = [def, height](GameObject& obj) {
    if (auto* turn = obj.GetComponent<PortraitTurn>()) BuildPieces(obj, def, height, *turn);
  };
  return portrait;
}

void PortraitTurn::OnUpdate() {
  time_ += eng::Time::deltaTime();
  Pose(amplitude * std::sin(time_ * 6.2831853f / std::max(period, 0.1f)));
}

void PortraitTurn::Pose(float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  for (const Piece& p : pieces) {
    if (!p.transform) continue;
    auto& rect = eng::ui::RectTransform::Of(p.transform->gameObject());
    rect.SetAnchoredPosition({p.centre.x * c + p.centre.z * s, p.centre.y});
    rect.SetSizeDelta({std::fabs(p.size.x * c) + std::fabs(p.depth * s), p.size.y});
  }
}

}  // namespace scenes
