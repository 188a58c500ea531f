#include "engine/ui/DrawListDamage.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {
namespace {

constexpr float kMargin = 3;          // antialiased edges, outlines, rounding
constexpr float kGlyphWidth = 0.75f;  // of the font size: wider than any glyph of the font
constexpr float kFullShare = 0.6f;    // damage over this share of the screen: draw it all

PixelRect Union(const PixelRect& a, const PixelRect& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

bool Touch(const PixelRect& a, const PixelRect& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

void Add(std::vector<PixelRect>& rects, PixelRect r) {
  if (r.area() <= 0) return;
  // Merge with everything it touches, again until nothing more touches it.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size(); ++i)
      if (Touch(rects[i], r)) {
        r = Union(r, rects[i]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  rects.push_back(r);
}

// Too many rectangles: the two whose union adds the fewest pixels become one, until few enough
// are left. A menu's drifting clouds and bobbing icons often come due together, and the whole
// screen would cost ten times their pixels on a software rasteriser.
void MergeDownTo(std::vector<PixelRect>& rects, int maxRects) {
  while (rects.size() > 1 && static_cast<int>(rects.size()) > std::max(maxRects, 1)) {
    std::size_t best[2] = {0, 1};
    int bestGrowth = 0;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const int growth = Union(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
        if ((i == 0 && j == 1) || growth < bestGrowth) {
          bestGrowth = growth;
          best[0] = i;
          best[1] = j;
        }
      }
    const PixelRect merged = Union(rects[best[0]], rects[best[1]]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best[1]));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best[0]));
    Add(rects, merged);  // it may now touch others
  }
}

// Most of the screen: one rectangle over all of it is cheaper to draw.
std::vector<PixelRect> Settle(std::vector<PixelRect> rects, glm::ivec2 screen, int maxRects) {
  if (rects.empty()) return rects;
  MergeDownTo(rects, maxRects);
  int area = 0;
  for (const PixelRect& r : rects) area += r.area();
  const PixelRect whole{{0, 0}, screen};
  if (static_cast<float>(area) > kFullShare * static_cast<float>(whole.area())) return {whole};
  return rects;
}

bool Overlap(const PixelRect& a, const std::vector<PixelRect>& rects) {
  for (const PixelRect& r : rects)
    if (a.min.x < r.max.x && r.min.x < a.max.x && a.min.y < r.max.y && r.min.y < a.max.y)
      return true;
  return false;
}

}  // namespace

PixelRect ItemBounds(const DrawItem& item, glm::ivec2 screen) {
  glm::vec2 centre = (item.min + item.max) * 0.5f;
  glm::vec2 half = (item.max - item.min) * 0.5f;
  if (item.kind == DrawItem::Text) {
    // Glyphs are laid out from the rectangle's anchor and may run past its sides and top.
    const float width = item.fontPixels * kGlyphWidth * static_cast<float>(item.text.size());
    half.x = std::max(half.x, item.align == TextAlign::Center ? width * 0.5f : width);
    half.y = std::max(half.y, item.fontPixels * 1.5f);
  }
  if (item.rotationDeg != 0) {
    const float a = std::abs(item.rotationDeg) * 3.14159265f / 180;
    const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    half = {half.x * c + half.y * s, half.x * s + half.y * c};
  }
  half += glm::vec2(kMargin);
  const glm::ivec2 lo = glm::clamp(glm::ivec2(glm::floor(centre - half)), glm::ivec2(0), screen);
  const glm::ivec2 hi = glm::clamp(glm::ivec2(glm::ceil(centre + half)), glm::ivec2(0), screen);
  return {lo, hi};
}

std::vector<PixelRect> DamageBetween(const std::vector<DrawItem>& drawn,
                                     const std::vector<DrawItem>& now, glm::ivec2 screen,
                                     const LookTolerance& tolerance, int maxRects) {
  std::vector<PixelRect> rects;
  const std::size_t common = std::min(drawn.size(), now.size());
  for (std::size_t i = 0; i < common; ++i)
    if (!LooksTheSame(drawn[i], now[i], tolerance)) {
      Add(rects, ItemBounds(drawn[i], screen));
      Add(rects, ItemBounds(now[i], screen));
    }
  for (std::size_t i = common; i < drawn.size(); ++i) Add(rects, ItemBounds(drawn[i], screen));
  for (std::size_t i = common; i < now.size(); ++i) Add(rects, ItemBounds(now[i], screen));
  return Settle(std::move(rects), screen, maxRects);
}

std::vector<PixelRect> RedrawOver(std::vector<DrawItem>& shown, const std::vector<DrawItem>& now,
                                  glm::ivec2 screen, const LookTolerance& tolerance, int maxRects) {
  std::vector<PixelRect> rects = DamageBetween(shown, now, screen, tolerance, maxRects);
  if (rects.empty()) return rects;
  const std::size_t common = std::min(shown.size(), now.size());
  const LookTolerance exact{0, 0};
  std::vector<bool> drifted(common);
  for (std::size_t i = 0; i < common; ++i)
    drifted[i] =
        LooksTheSame(shown[i], now[i], tolerance) && !LooksTheSame(shown[i], now[i], exact);
  // Taking an item in grows the rectangles, which may touch more drifted items.
  for (bool grew = true; grew && !(rects.size() == 1 && rects[0].area() == screen.x * screen.y);) {
    grew = false;
    for (std::size_t i = 0; i < common; ++i) {
      if (!drifted[i]) continue;
      const PixelRect was = ItemBounds(shown[i], screen), is = ItemBounds(now[i], screen);
      if (!Overlap(was, rects) && !Overlap(is, rects)) continue;
      rects = UniteDamage(std::move(rects), {was, is}, screen, maxRects);
      drifted[i] = false;
      grew = true;
    }
  }
  const bool whole = rects.size() == 1 && rects[0].area() == screen.x * screen.y;
  for (std::size_t i = 0; i < common; ++i)
    if (whole || !drifted[i]) shown[i] = now[i];
  shown.resize(now.size());
  for (std::size_t i = common; i < now.size(); ++i) shown[i] = now[i];
  return rects;
}

std::vector<PixelRect> UniteDamage(std::vector<PixelRect> rects, const std::vector<PixelRect>& more,
                                   glm::ivec2 screen, int maxRects) {
  for (const PixelRect& r : more) Add(rects, r);
  return Settle(std::move(rects), screen, maxRects);
}

}  // namespace eng::ui
