#pragma once
// The UI pass's input: what the canvases show this frame, in drawing order, in screen pixels
// with the origin at the bottom left. The UI module fills it; the renderer draws it.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/Sprite.h"

namespace eng::ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

struct DrawItem {
  enum Kind { Image, Text } kind = Image;
  glm::vec2 min{0.0f};    // bottom-left corner, pixels
  glm::vec2 max{0.0f};    // top-right corner, pixels
  float rotationDeg = 0;  // about the rectangle's centre, counter-clockwise (y up)
  glm::vec4 color{1.0f};  // alpha already multiplied by the group alpha
  // Image
  SpriteRef sprite;  // null: a plain rectangle of `color`
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;      // 0..1
  bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top;
                             // radial: counter-clockwise
  int fillOrigin = 0;        // radial 360 only: where the arc starts, 0 bottom, 1 right, 2 top,
                             // 3 left (horizontal and vertical say it with fillFromEnd)
  // Text
  std::string text;  // UTF-8
  float fontPixels = 32;
  TextAlign align = TextAlign::Center;
  bool outline = false;  // a dark outline around the glyphs
};

/// Everything the UI draws this frame, filled at the render moment before the renderer reads it.
std::vector<DrawItem>& FrameDrawList();

}  // namespace eng::ui
