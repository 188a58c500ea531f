#pragma once
// Draws the toast on screen (eng::Toasts) as a dark pill low on the screen, over everything the
// UI draws, fading in and out at the ends of its time.

#include <vector>

#include "engine/ui/UiDrawList.h"

namespace eng::ui {

/// Appends the current toast's pill and text (nothing when no toast is up).
void AppendToastItems(std::vector<DrawItem>& out, const SpriteRef& pill);

}  // namespace eng::ui
