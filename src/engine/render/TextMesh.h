#pragma once
// TextMesh: a line of text in the world, by default facing the camera (the place numbers above
// the runners). Alpha blended and sorted with the other transparent things.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/render/RenderList.h"

namespace eng {

class TextMesh : public ComponentT<TextMesh>, public AlphaTarget {
 public:
  std::string text;  // UTF-8; "\n" starts a new line
  glm::vec4 color{1.0f};
  float size = 0.5f;       // height of a line in world units, before the transform's scale
  bool outline = true;     // a dark outline keeps it readable on any background
  bool faceCamera = true;  // false: lies in the transform's XY plane
  int sortingOrder = 1;    // drawn after sprites at the same depth (text on its badge)

  TextMesh() = default;
  explicit TextMesh(std::string t, float lineHeight = 0.5f)
      : text(std::move(t)), size(lineHeight) {}
  TextMesh(const TextMesh& other) = default;
  ~TextMesh() override;
  bool IsBehaviour() const override { return false; }

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  void OnEnable() override;
  void OnDisable() override;

  RenderListSlot renderSlot;  // engine-internal
};

}  // namespace eng
