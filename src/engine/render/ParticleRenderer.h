#pragma once
// ParticleRenderer: how the particles of the ParticleSystem on the same object are drawn. A
// particle system without one is drawn as alpha-blended soft round dots.

#include "engine/core/Component.h"
#include "engine/image/Sprite.h"

namespace eng {

class ParticleRenderer : public ComponentT<ParticleRenderer> {
 public:
  SpriteRef sprite;       // null: a soft round dot; shapes such as Star, Rect or Coin work too
  bool additive = false;  // glowing sparks and fire add light instead of covering
  int sortingOrder = 0;   // among transparent things at the same depth

  ParticleRenderer() = default;
  explicit ParticleRenderer(SpriteRef s, bool add = false) : sprite(std::move(s)), additive(add) {}
  bool IsBehaviour() const override { return false; }
};

}  // namespace eng
