#pragma once
// Whether two UI draw lists put the same picture on screen: the renderer keeps the last list it
// drew and leaves the frame alone while the new one looks the same.

#include <vector>

#include "engine/ui/UiDrawList.h"

namespace eng::ui {

/// How far an item may drift from what was drawn before the difference shows. Below half a pixel
/// and one colour step the screen would not change, so slow drifts redraw only now and then.
struct LookTolerance {
  float pixels = 0.5f;       // corners, text size, rotation at the item's edge, fill edges
  float color = 0.5f / 255;  // per channel
};

/// True when `b` would draw what `a` drew, within `tolerance`.
bool LooksTheSame(const DrawItem& a, const DrawItem& b, const LookTolerance& tolerance = {});
bool LooksTheSame(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b,
                  const LookTolerance& tolerance = {});

}  // namespace eng::ui
