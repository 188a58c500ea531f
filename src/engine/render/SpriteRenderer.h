#pragma once
// SpriteRenderer: a sprite drawn as a quad in the world, by default turned to face the camera
// (place badges, markers). Always alpha blended and sorted with the transparent meshes.

#include <glm/glm.hpp>

#include "engine/core/AlphaTarget.h"
#include "engine/core/Component.h"
#include "engine/image/Sprite.h"
#include "engine/render/RenderList.h"

namespace eng {

class SpriteRenderer : public ComponentT<SpriteRenderer>, public AlphaTarget {
 public:
  SpriteRef sprite;  // null: a plain rectangle of `color`
  glm::vec4 color{1.0f};
  glm::vec2 size{1.0f, 1.0f};  // world units, before the transform's scale
  bool faceCamera = true;      // false: lies in the transform's XY plane
  int sortingOrder = 0;        // higher is drawn later among sprites at the same depth

  SpriteRenderer() = default;
  explicit SpriteRenderer(SpriteRef s, glm::vec2 worldSize = glm::vec2(1.0f))
      : sprite(std::move(s)), size(worldSize) {}
  SpriteRenderer(const SpriteRenderer& other) = default;
  ~SpriteRenderer() override;
  bool IsBehaviour() const override { return false; }

  float GetAlpha() const override { return color.a; }
  void SetAlpha(float alpha) override { color.a = alpha; }

  void OnEnable() override;
  void OnDisable() override;

  RenderListSlot renderSlot;  // engine-internal
};

}  // namespace eng
