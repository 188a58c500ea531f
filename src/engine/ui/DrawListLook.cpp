#include "engine/ui/DrawListLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace eng::ui {
namespace {

bool Near(glm::vec2 a, glm::vec2 b, float limit) {
  return std::abs(a.x - b.x) <= limit && std::abs(a.y - b.y) <= limit;
}

bool SameColor(glm::vec4 a, glm::vec4 b, float limit) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > limit) return false;
  return true;
}

bool SameSprite(const SpriteRef& a, const SpriteRef& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  // Pages often make an equal sprite anew; what matters is what it draws.
  return a->shape == b->shape && a->image == b->image && a->tint == b->tint &&
         a->cornerRadius == b->cornerRadius && a->thickness == b->thickness;
}

}  // namespace

bool LooksTheSame(const DrawItem& a, const DrawItem& b, const LookTolerance& t) {
  if (a.kind != b.kind || !Near(a.min, b.min, t.pixels) || !Near(a.max, b.max, t.pixels))
    return false;
  if (!SameColor(a.color, b.color, t.color)) return false;
  // A turn shows at the far edge first: the half diagonal times the angle, in pixels.
  const float reach = glm::length(a.max - a.min) * 0.5f;
  if (std::abs(a.rotationDeg - b.rotationDeg) * glm::pi<float>() / 180 * reach > t.pixels)
    return false;
  if (a.kind == DrawItem::Text)
    return a.text == b.text && a.align == b.align && a.outline == b.outline &&
           std::abs(a.fontPixels - b.fontPixels) * std::max<float>(1, a.text.size()) <= t.pixels;
  if (!SameSprite(a.sprite, b.sprite) || a.fill != b.fill) return false;
  if (a.fill == FillMethod::None) return true;
  if (a.fillFromEnd != b.fillFromEnd || a.fillOrigin != b.fillOrigin) return false;
  // The fill edge moves by the amount times the item's length (the circumference when radial).
  const glm::vec2 size = a.max - a.min;
  const float length = a.fill == FillMethod::Horizontal ? size.x
                       : a.fill == FillMethod::Vertical
                           ? size.y
                           : glm::pi<float>() * std::max(size.x, size.y);
  return std::abs(a.fillAmount - b.fillAmount) * length <= t.pixels;
}

bool LooksTheSame(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b,
                  const LookTolerance& t) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!LooksTheSame(a[i], b[i], t)) return false;
  return true;
}

}  // namespace eng::ui
