#pragma once
// Which parts of the screen change between two UI draw lists: the renderer redraws only those
// rectangles of a UI-only frame and keeps the rest of the last one.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/DrawListLook.h"

namespace eng::ui {

/// A rectangle of whole pixels, origin bottom left, `max` exclusive.
struct PixelRect {
  glm::ivec2 min{0}, max{0};
  int area() const { return (max.x - min.x) * (max.y - min.y); }
};

/// The rectangles of a `screen`-sized frame that must be drawn again for `now` to show where
/// `drawn` was shown: around every item that changed, appeared or went away, both where it was
/// and where it is. Empty when nothing changed; the whole screen as one rectangle when most of it
/// changed. Never more than `maxRects` rectangles.
std::vector<PixelRect> DamageBetween(const std::vector<DrawItem>& drawn,
                                     const std::vector<DrawItem>& now, glm::ivec2 screen,
                                     const LookTolerance& tolerance = {}, int maxRects = 8);

/// The pixels an item may touch: its rectangle turned, text that runs over its rectangle, and a
/// margin for antialiased edges and outlines.
PixelRect ItemBounds(const DrawItem& item, glm::ivec2 screen);

}  // namespace eng::ui
