#pragma once
// Sprites: what an image widget or a sprite renderer shows — either a picture (decoded RGBA
// pixels, uploaded to the GPU lazily by the renderer) or a shape drawn as a signed-distance field.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

/// Decoded picture pixels on the CPU; the renderer keeps its GPU copy in `gpuHandle`.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, rows top to bottom
  mutable std::uint32_t gpuHandle = 0;
  mutable bool gpuDirty = true;
};

enum class SpriteShape {
  Picture,  // the image
  Rect,
  RoundedRect,  // corner radius in `cornerRadius` (fraction of the shorter side, 0..0.5)
  Circle,
  Ring,  // circle outline, thickness `thickness` (fraction of the radius)
  Star,
  Coin,
  Key,
  Chest,
  Heart,
  Triangle,  // pointing up
  Arrow,     // pointing right
  Lock,
  Check,
  Cross,
  Gear,
  Play,  // a play button triangle pointing right
  Pause,
  Speaker,
  Note,  // a music note
  Trophy,
  Hand,  // a pointing hand for tutorial panels
};

struct Sprite {
  std::string name;
  SpriteShape shape = SpriteShape::Rect;
  std::shared_ptr<const Image> image;  // for SpriteShape::Picture
  glm::vec4 tint{1.0f};                // multiplied with the widget colour
  float cornerRadius = 0.2f;
  float thickness = 0.2f;

  static std::shared_ptr<const Sprite> Shape(std::string name, SpriteShape shape,
                                             glm::vec4 tint = glm::vec4(1.0f)) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = shape;
    s->tint = tint;
    return s;
  }
  static std::shared_ptr<const Sprite> Picture(std::string name, std::shared_ptr<const Image> img) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->shape = SpriteShape::Picture;
    s->image = std::move(img);
    return s;
  }
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace eng
