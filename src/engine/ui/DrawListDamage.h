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

/// What to draw again for a screen that shows `shown` to show `now`, as `DamageBetween`, and
/// `shown` updated to what the screen shows then. An item that drifted less than the tolerance
/// keeps where it was shown while it lies clear of every rectangle, so its drift adds up until it
/// shows; one that a rectangle touches is taken in whole (where it was and where it is), so no
/// item is drawn half old, half new.
std::vector<PixelRect> RedrawOver(std::vector<DrawItem>& shown, const std::vector<DrawItem>& now,
                                  glm::ivec2 screen, const LookTolerance& tolerance = {},
                                  int maxRects = 8);

/// `rects` and `more` merged as `DamageBetween` merges its own rectangles (the frames a back
/// buffer missed, added to this frame's changes).
std::vector<PixelRect> UniteDamage(std::vector<PixelRect> rects, const std::vector<PixelRect>& more,
                                   glm::ivec2 screen, int maxRects = 8);

/// The pixels an item may touch: its rectangle turned, text that runs over its rectangle, and a
/// margin for antialiased edges and outlines.
PixelRect ItemBounds(const DrawItem& item, glm::ivec2 screen);

}  // namespace eng::ui
